#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "midend/advice_view.hpp"
#include "view/game_view.hpp"

namespace conquest {

// The key that shows and hides the statistics of the player's games at any moment of a game: G
// (for the games) with the advice key's modifier, Ctrl in the window and Alt in the page. Like
// the advice key it never reaches the game: neither front end hands the game a key with Ctrl or
// Alt held.
inline constexpr char statisticsKeyLetter = 'G';
bool isStatisticsKey(char letter, bool control, bool alt, AdviceModifier modifier);
std::string statisticsKeyName(AdviceModifier modifier);  // "Ctrl+G"

// What the panel and the page show of the statistics on request. Before the deal (a game's start)
// and at the end they are shown unless the player hid them; between they are hidden unless the
// player asked for them. A new player, with no game kept, is shown none until asking. At the end
// the end's summary holds them (this game included), so `lines` stays empty there and `on` says
// whether the summary shows them.
struct StatisticsView {
  std::string keyName;  // "Ctrl+G"
  std::string button;   // what the key or the button does now: "show statistics"...
  bool on = false;      // shown now
  std::string heading;  // while on and not at the end: "Your statistics before this game:"
  std::vector<std::string> lines;  // while on and not at the end: the lines of words
  // With the lines, the finished games, oldest first, for a chart of each one's cycles.
  std::vector<FinishedGame> games;
};

// The statistics' state in a mid-end: what the player asked for since the statistics were last
// known (none: the default of the moment).
class StatisticsState {
 public:
  explicit StatisticsState(AdviceModifier modifier) : modifier_(modifier) {}
  // The key or the button: the statistics shown now are hidden, and the hidden shown.
  // `kept`: the statistics known hold lines (a game is kept).
  void toggle(bool kept, bool dealt, bool ended) { asked_ = !shown(kept, dealt, ended); }
  // New statistics are known (a game's start, its end): they show as the moment's default.
  void known() { asked_.reset(); }
  bool shown(bool kept, bool dealt, bool ended) const {
    return asked_.value_or(kept && (!dealt || ended));
  }
  // What to show now, of the statistics known.
  StatisticsView view(const StatisticsShown& known, bool dealt, bool ended) const;

 private:
  AdviceModifier modifier_;
  std::optional<bool> asked_;
};

nlohmann::json statisticsViewJson(const StatisticsView& statistics);

}  // namespace conquest
