#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "advisor/advisor.hpp"
#include "report/game_follower.hpp"

namespace conquest {

// The key that shows and hides the advice: A with Ctrl in the window, A with Alt in the page
// (where Ctrl+A selects the page's text). Neither ever reaches the game: the front ends hand the
// game no key with Ctrl or Alt held, so it means the same at every moment of the game.
enum class AdviceModifier { control, alt };
inline constexpr char adviceKeyLetter = 'A';
// Whether a key pressed with these modifiers is the advice key ("a" or "A").
bool isAdviceKey(char letter, bool control, bool alt, AdviceModifier modifier);
std::string adviceKeyName(AdviceModifier modifier);  // "Ctrl+A"

// One candidate answer with its figures in words.
struct AdviceLine {
  std::string answer;   // "4 armies on 30", "attack"
  std::string figures;  // "43% (41-45%), 2401 playouts"
  std::string share;    // "43% (41-45%)"
  std::uint64_t playouts = 0;
  bool byPolicy = false;
  // The same as a screen reader reads it well: "the best, 4 armies on 30: 43 percent, between 41
  // and 45 percent, from 2401 playouts".
  std::string heard;
  friend bool operator==(const AdviceLine&, const AdviceLine&) = default;
};

// What the panel and the page show of the advisor. The advisor is worked by the front end (on
// threads in the window, in a worker in the page) when `wanted` and `rateSeed` ask for it, from the
// game's keys so far; the figures come back through the mid-end, which words them here. Only the
// figures of playouts that draw dice of their own are shown: nothing of the game's generator.
struct AdviceView {
  std::string keyName;  // "Ctrl+A"
  std::string button;   // what the key or the button does now: "show advice", "hide advice"
  bool on = false;      // the player asked for the advice
  bool wanted = false;  // on, and the game waits at a question of the human's turn
  std::string heading;  // "Your chance of winning after:", "Advice: weighing the answers...", ...
  std::string columns;  // what a row's figures are: "95 % interval, playouts"
  std::vector<AdviceLine> lines;  // the candidates, best first
  bool rateSeed = false;          // the seed is typed and its difficulty not known yet
  std::string seedLine;           // "Seed: won 18% (16-19%) of 2401 games"; empty before
  std::string seedShort;          // "seed: 18% (16-19%)", for a line shared with the button
  // The seed's line as a screen reader reads it well, without the word the status's name says:
  // "won 18 percent, between 16 and 19 percent, of 2401 games".
  std::string seedHeard;
  std::string seedLink;       // "?seed=12": the page's address of this seed's game; empty for none
  std::string seedLinkWords;  // "Link to seed 12"
  friend bool operator==(const AdviceView&, const AdviceView&) = default;
};

// The chance as the panel words it: "43% (41-45%), 2401 playouts"; without the playouts, "43%
// (41-45%)". Below 10% in tenths of a point: "5.6% (4.7-6.6%)".
std::string chanceWords(const advisor::Chance& chance);
std::string shareWords(const advisor::Chance& chance);
// The same for a screen reader: "43 percent, between 41 and 45 percent".
std::string shareHeard(const advisor::Chance& chance);
// A seed's rating: "won 18% (16-19%) of 2401 games".
std::string ratingWords(const advisor::Chance& chance);

// The advice's state in a mid-end: on or off, the figures last known and the seed's rating.
class AdviceState {
 public:
  explicit AdviceState(AdviceModifier modifier) : modifier_(modifier) {}
  void toggle() { on_ = !on_; }
  bool on() const { return on_; }
  // The figures for the question now asked (empty: being worked on), and whether they are
  // finished (the advisor stopped refining).
  void known(std::vector<advisor::Estimate> estimates, bool finished);
  // `link`: the seed as a link types it (midend/advice_work.hpp's seedLinkOf), empty for none.
  void seedRated(const advisor::Chance& chance, std::string link = {});
  // What to show now, for the game the follower sees.
  AdviceView view(const GameFollower& follower, bool ended) const;

 private:
  AdviceModifier modifier_;
  bool on_ = false;
  std::vector<advisor::Estimate> estimates_;
  bool finished_ = false;
  std::optional<advisor::Chance> seed_;
  std::string link_;
};

nlohmann::json adviceJson(const AdviceView& advice);

}  // namespace conquest
