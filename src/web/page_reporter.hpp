#pragma once

#include <cstdint>
#include <string>

#include "report/game_follower.hpp"
#include "report/message_log.hpp"
#include "view/game_view_json.hpp"
#include "view/spoken.hpp"

namespace conquest {

// Hands the page the description of what is shown beside the picture (view/game_view) as JSON,
// whenever it may have changed, with the log's new and changed lines only. The page's script
// (panel.js) turns it into DOM and composes no meaning of its own. The terminal calls `send`
// before it shows a picture, pauses or waits for a key, and not while a replay runs: the page
// then gets what the replay left in one go.
class PageReporter {
 public:
  PageReporter(const GameFollower& follower, const MessageLog& log)
      : follower_(follower), log_(log) {}

  void send();
  // The game was resumed from the stored one: said until the first key typed.
  void resumed() { inputs_.resumed = true; }
  // A key the player typed (not one replayed).
  void keyTyped();
  // The run stopped short of an end (the cycle limit): why, shown as the end.
  void stopped(const std::string& why);

 private:
  const GameFollower& follower_;
  const MessageLog& log_;
  ViewInputs inputs_;
  LogChanges logChanges_;
  SpeechFollower speech_;
  bool inputsChanged_ = true;
  std::uint64_t sentFollower_ = ~std::uint64_t{0};
  std::uint64_t sentLog_ = ~std::uint64_t{0};
};

}  // namespace conquest
