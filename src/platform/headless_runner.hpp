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

// Exit statuses of a headless run.
inline constexpr int exitDone = 0;          // the game ran and its outputs are written
inline constexpr int exitOutputFailed = 1;  // the game ran but an output could not be written
inline constexpr int exitBadInput = 2;      // nothing was run: unreadable or malformed input

// Reads the key script and checks that the outputs can be written, all before the game starts;
// then plays one game without a window and writes the dump and the screenshot. Returns the exit
// status; a problem is described in one line in `error`.
int runHeadless(const HeadlessOptions& options, std::string& error);

}  // namespace conquest
