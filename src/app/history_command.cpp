/*
 * Answers the three history options, with results on standard output and problems on standard
 * error. Each command first checks historyKept, then finds the history from the last game's path.
 * Printing goes through loadHistory, while pruning calls pruneHistory without loading. A command
 * that gets as far as its output ends in written, which turns the stream's state into the exit
 * status.
 */
#include "app/history_command.hpp"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/options.hpp"
#include "history/statistics.hpp"
#include "host/game_history.hpp"
#include "host/state_folder.hpp"

namespace conquest {

namespace {

int fail(const std::string& message, int status = exitOutputFailed) {
  std::fprintf(stderr, "conquest: %s\n", message.c_str());
  return status;
}

// The node runner plays no window's games and sees no state folder of the user's: it keeps no
// history, and refuses to print one rather than print none.
#ifdef __EMSCRIPTEN__
constexpr bool historyKept = false;
#else
constexpr bool historyKept = true;
#endif
// Gives status 2 rather than fail's default 1, since nothing was run.
int refusedHere(const char* option) {
  return fail(std::string(option) + ": this edition keeps no history of games", exitBadInput);
}

// The history as kept, its skipped lines said; false (said) when it cannot be read.
bool loadHistory(const char* option, History& history) {
  std::string error;
  const std::string lastGame = lastGamePath(error);
  // An empty path means failure, with the reason left in error.
  if (lastGame.empty()) {
    fail(std::string(option) + ": there is no history: " + error);
    return false;
  }
  if (!readHistory(lastGame, history, error)) {
    fail(std::string(option) + ": " + error);
    return false;
  }
  // Notes go to standard error so that standard output holds only the JSON.
  for (const std::string& note : history.notes) {
    std::fprintf(stderr, "conquest: %s %s\n", historyPath(lastGame).c_str(), note.c_str());
  }
  return true;
}

int written(const char* option) {
  // The flush must precede the test: buffered text may fail only when pushed out, and would
  // otherwise count as written.
  std::cout << std::flush;
  if (!std::cout) return fail(std::string(option) + ": cannot write to standard output");
  return exitDone;
}

}  // namespace

int printHistory() {
  if (!historyKept) return refusedHere("--history");
  History history;
  if (!loadHistory("--history", history)) return exitOutputFailed;
  std::cout << formatHistory(history.entries);
  return written("--history");
}

int printStatistics() {
  if (!historyKept) return refusedHere("--stats");
  History history;
  if (!loadHistory("--stats", history)) return exitOutputFailed;
  std::cout << formatStatistics(computeStatistics(history.entries)) << '\n';
  return written("--stats");
}

int pruneHistoryTo(std::size_t keep) {
  if (!historyKept) return refusedHere("--prune-history");
  std::string error;
  const std::string lastGame = lastGamePath(error);
  if (lastGame.empty()) return fail("--prune-history: there is no history: " + error);
  std::size_t removed = 0;
  // The history is pruned before the result is printed, so a status 1 from written can follow a
  // completed removal.
  if (!pruneHistory(lastGame, keep, removed, error)) return fail("--prune-history: " + error);
  std::cout << "removed " << removed << (removed == 1 ? " game" : " games") << " from "
            << historyPath(lastGame) << '\n';
  return written("--prune-history");
}

}  // namespace conquest
