#pragma once

#include <string>

#include "app/options.hpp"
#include "host/window_platform.hpp"

namespace conquest {

// What the command line asks for.
struct CommandLine {
  enum class Action {
    headless,
    window,
    odds,
    history,
    stats,
    pruneHistory,
    advise,
    rateSeed,
    exit
  } action = Action::window;
  HeadlessOptions headless;
  OddsRequest odds;
  AdviceRequest advice;
  WindowOptions window;
  int keepGames = 0;   // for Action::pruneHistory
  int exitStatus = 0;  // for Action::exit: 0 after --help or --version, 2 after an error
};

// Parses the arguments. --help and --version print to standard output; an error is printed as
// one line on standard error, and the result then says to exit with status 2.
CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace conquest
