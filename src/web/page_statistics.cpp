// The statistics of the games before this one handed to the page's mid-end at a game's start
// (their key and button are page_history.cpp's).

#include "web/page_statistics.hpp"

#include <optional>
#include <string>

#include "history/game_entry.hpp"
#include "history/statistics.hpp"
#include "history/statistics_words.hpp"
#include "web/page_bridge.hpp"

namespace conquest {

void statisticsBeforeTheGame(MidEnd& midEnd) {
  const History history = parseHistory(pageHistory());
  // A new player, with no game kept, is shown none.
  if (history.entries.empty()) return;
  const Statistics statistics = computeStatistics(history.entries);
  midEnd.statisticsKnown({statisticsWords(statistics, std::nullopt), statistics.finishedGames});
}

}  // namespace conquest
