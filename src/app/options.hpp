#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "advisor/advisor.hpp"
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
// is a whole number from 1 to INT_MAX.
inline constexpr bool isCycleLimit(long long cycles) {
  return cycles >= 1 && cycles <= INT_MAX;
}

// A whole number written with digits only up to INT_MAX, or nothing. Leading zeros are allowed,
// as many as are given ("010" is ten, and so is a 30-digit "000...010"): one rule for every
// count of the command line.
inline std::optional<int> wholeNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return std::nullopt;
  }
  return static_cast<int>(value);
}

// The cycle limit `text` gives (--max-cycles, the page's max-cycles=), or why it gives none in
// one line: the one check of both.
inline std::optional<std::string> cycleLimitProblem(std::string_view text, int& cycles) {
  const std::optional<int> number = wholeNumber(text);
  if (!number || !isCycleLimit(*number)) {
    return "--max-cycles: '" + std::string(text) + "' is not a whole number from 1 to " +
           std::to_string(INT_MAX);
  }
  cycles = *number;
  return std::nullopt;
}

// What is wrong with a headless run's options, in one line, or nothing: a cycle limit that is
// none, or two outputs on standard output. The one check of both: the command line refuses a
// call with this line, and playHeadless options made otherwise.
inline std::optional<std::string> headlessOptionsProblem(const HeadlessOptions& options) {
  if (!isCycleLimit(options.maxCycles)) {
    int none = 0;
    return cycleLimitProblem(std::to_string(options.maxCycles), none);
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
  std::string keysFile;                                        // --advise
  long long seed = 0;                                          // --rate-seed
  int playouts = static_cast<int>(advisor::standardPlayouts);  // each candidate's
};

// Exit statuses. An interrupt or terminate signal ends the program with 128 + its number.
inline constexpr int exitDone = 0;          // the game ran and its outputs are written
inline constexpr int exitOutputFailed = 1;  // a failure at run time: an output, the window
inline constexpr int exitBadInput = 2;      // nothing was run: a bad command line or input file

}  // namespace conquest
