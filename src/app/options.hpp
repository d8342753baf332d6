#pragma once

#include <string>

#include "play/play.hpp"

namespace conquest {

struct HeadlessOptions {
  std::string keysFile = "-";  // "-": standard input
  std::string dumpFile;        // empty: no dump; "-": standard output
  std::string screenshotFile;  // empty: no screenshot
  std::string transcriptFile;  // empty: no transcript; "-": standard output
  int maxCycles = defaultMaxCycles;
};

// conquest --odds ATTACKERS DEFENDERS: the two counts, each from 1 to 1500.
struct OddsRequest {
  int attackers = 0;
  int defenders = 0;
};

// Exit statuses. An interrupt or terminate signal ends the program with 128 + its number.
inline constexpr int exitDone = 0;          // the game ran and its outputs are written
inline constexpr int exitOutputFailed = 1;  // a failure at run time: an output, the window
inline constexpr int exitBadInput = 2;      // nothing was run: a bad command line or input file

}  // namespace conquest
