#pragma once

#include <cstddef>

namespace conquest {

// conquest --history, --stats and --prune-history N: the history of the games played in a window
// (host/game_history.hpp), each an exit status: 0, or 1 with one line on standard error when the
// history cannot be read or written. A line of the history that is no whole entry is skipped and
// said on standard error (the status stays 0).

// Every game as one JSON line on standard output, in the order in which they began.
int printHistory();
// The statistics of every game as one JSON object on one line (history/statistics.hpp).
int printStatistics();
// Removes every game but the `keep` that began last, and says how many went.
int pruneHistoryTo(std::size_t keep);

}  // namespace conquest
