// The statistics on request in the page (page/statistics.js): the games before this one handed to
// the mid-end at the start, and the statistics' key and button. Each call answers with the
// statistics as the mid-end describes them now (midend/statistics_view.hpp), so the script draws
// what the mid-end says and decides nothing.

#include "web/page_statistics.hpp"

#include <emscripten.h>

#include <optional>
#include <string>

#include "history/game_entry.hpp"
#include "history/statistics.hpp"
#include "history/statistics_words.hpp"
#include "web/page_bridge.hpp"
#include "web/page_midend.hpp"

namespace conquest {

void statisticsBeforeTheGame(MidEnd& midEnd) {
  const History history = parseHistory(pageHistory());
  // A new player, with no game kept, is shown none.
  if (history.entries.empty()) return;
  const Statistics statistics = computeStatistics(history.entries);
  midEnd.statisticsKnown({statisticsWords(statistics, std::nullopt), statistics.finishedGames});
}

}  // namespace conquest

namespace {

const char* handedBack(std::string text) {
  static std::string kept;
  kept = std::move(text);
  return kept.c_str();
}

}  // namespace

extern "C" {

// Whether a key pressed (its one-character name) with these modifiers is the statistics' key.
EMSCRIPTEN_KEEPALIVE int conquest_is_statistics_key(const char* name, int control, int alt) {
  const std::string letter(name);
  return letter.size() == 1 && conquest::isStatisticsKey(letter[0], control != 0, alt != 0,
                                                         conquest::AdviceModifier::alt);
}

// The statistics' key or button: the statistics as shown now, or null before the game.
EMSCRIPTEN_KEEPALIVE const char* conquest_statistics_key() {
  conquest::MidEnd* midEnd = conquest::servedMidEnd();
  if (midEnd == nullptr) return handedBack("null");
  midEnd->statisticsKey();
  return handedBack(conquest::statisticsViewJson(midEnd->describe().statistics).dump());
}
}
