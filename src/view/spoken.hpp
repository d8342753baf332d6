#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/game_follower.hpp"
#include "view/game_view.hpp"

namespace conquest {

// Something a screen reader is to say, in the order given: at once (a refusal, interrupting) or
// after what it is saying.
struct Utterance {
  std::string text;
  bool assertive = false;
};

// What a screen reader says as the game goes on, followed from one description to the next:
// each message once, when it is first shown, the markers named in words (a computer's attack
// once, by the note at its end, not by its messages exchange by exchange); each question once,
// when it is asked, with the messages that stand before it and the keys that answer it, and
// nothing as its answer is typed (that is the screen reader's own echo); a refusal at once,
// followed by the question that then stands; the end. Whatever arrives between two descriptions
// is one utterance, so the screen reader cannot reorder it. A game resumed says only where it
// stands: the question and what is typed into it already.
class SpeechFollower {
 public:
  // The utterances due since the last call; `offers`, what the front end offers at the end of
  // the game ("N new game"), said once when they are first given.
  std::vector<Utterance> next(const GameView& view, const GameFollower& follower,
                              const std::vector<std::string>& offers = {});
  // The question that stands, as it was last said, for a player coming back to the game; empty
  // while the game plays by itself.
  const std::string& standing() const { return standing_; }

 private:
  bool started_ = false;
  std::uint64_t spokenUpTo_ = 0;      // the newest log line said or passed over
  std::uint64_t asked_ = 0;           // the follower's questions asked when last seen
  std::uint64_t refused_ = 0;         // ... and its refusals
  bool refusalSaid_ = false;          // a refusal was said at once and its question is still due
  std::optional<Question> question_;  // the last question asked
  std::string questionWords_;         // ... and the game's words of it
  std::vector<std::string> notes_;
  bool endSaid_ = false;
  bool offersSaid_ = false;
  std::string standing_;
};

// A log line as a screen reader says it: the turn headings' markers in words ("SOVIET BLOCK,
// diamond"), runs of blanks as one.
std::string spokenLine(const LogLine& line);

}  // namespace conquest
