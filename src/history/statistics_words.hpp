#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/game_summary.hpp"
#include "history/statistics.hpp"

namespace conquest {

// The statistics in words, one short line each, for the end of a game (the window's panel and
// the page's summary show these lines as they are): the games, the wins and losses, the win rate
// with its interval, the cycles to a win, the streaks, the recent results and cycles per win as
// text charts, the results of the seeds played most, and the luck of this game's dice (`thisGame`),
// or between games of every game's. Without `thisGame` (the statistics asked for between games) its
// line is left out.
std::vector<std::string> statisticsWords(const Statistics& statistics,
                                         const std::optional<DiceLuck>& thisGame);

// One game of the history in words: "Seed 0, 2027-01-03 20:11: the COMMON MARKET won in cycle
// 30" (or "you won", or "left in cycle 3").
std::string entryWords(const GameEntry& entry);

// "your dice were 1.8 battles better than expected" (or worse, or just as expected), for a luck.
std::string luckWords(double luck);

}  // namespace conquest
