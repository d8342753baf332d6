#pragma once

#include <climits>
#include <optional>
#include <string>
#include <utility>

#include "play/play.hpp"

namespace conquest {

struct HeadlessOptions {
  std::string keysFile = "-";  // "-": standard input
  std::string dumpFile;        // empty: no dump; "-": standard output
  std::string screenshotFile;  // empty: no screenshot
  std::string transcriptFile;  // empty: no transcript; "-": standard output
  int maxCycles = defaultMaxCycles;
};

// A limit on the turn cycles a headless run may begin (--max-cycles N, the page's max-cycles=N)
// is a whole number from 1 up.
inline constexpr bool isCycleLimit(long long cycles) {
  return cycles >= 1 && cycles <= INT_MAX;
}

// What is wrong with a headless run's options, in one line, or nothing: a cycle limit that is
// none, or two outputs on standard output. The one check of both: the command line refuses a
// call with this line, and playHeadless options made otherwise.
inline std::optional<std::string> headlessOptionsProblem(const HeadlessOptions& options) {
  if (!isCycleLimit(options.maxCycles)) {
    return "--max-cycles: '" + std::to_string(options.maxCycles) +
           "' is not a whole number from 1 up";
  }
  const char* onStandardOutput = nullptr;
  for (const auto& [option, file] :
       {std::pair{"--dump", &options.dumpFile}, std::pair{"--screenshot", &options.screenshotFile},
        std::pair{"--transcript", &options.transcriptFile}}) {
    if (*file != "-") continue;
    if (onStandardOutput != nullptr) {
      return std::string(onStandardOutput) + " and " + option +
             " cannot both go to standard output";
    }
    onStandardOutput = option;
  }
  return std::nullopt;
}

// conquest --odds ATTACKERS DEFENDERS: the two counts, each from 1 to 1500.
struct OddsRequest {
  int attackers = 0;
  int defenders = 0;
};

// conquest --advise FILE / --rate-seed N [--playouts N]: the advisor's figures.
struct AdviceRequest {
  std::string keysFile;  // --advise
  long long seed = 0;    // --rate-seed
  int playouts = 2401;   // each candidate's; 2401 bring every interval within 2 points
};

// Exit statuses. An interrupt or terminate signal ends the program with 128 + its number.
inline constexpr int exitDone = 0;          // the game ran and its outputs are written
inline constexpr int exitOutputFailed = 1;  // a failure at run time: an output, the window
inline constexpr int exitBadInput = 2;      // nothing was run: a bad command line or input file

}  // namespace conquest
