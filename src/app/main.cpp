/*
 * Turns the command line into one action and hands it to the matching command, whose result
 * becomes the exit status. run makes the choice, and main calls it inside a try block so that
 * exceptions from parsing or from a command reach its handlers.
 */
#include <cstdio>
#include <exception>
#include <new>

#include "app/advice_command.hpp"
#include "app/command_line.hpp"
#include "app/compose.hpp"
#include "app/history_command.hpp"
#include "app/odds_command.hpp"
#include "session/error_text.hpp"

namespace {

int fail(const char* message, int status) {
  conquest::sayError(message);
  return status;
}

int run(int argc, char** argv) {
  const conquest::CommandLine command = conquest::parseCommandLine(argc, argv);
  switch (command.action) {
    case conquest::CommandLine::Action::exit:
      return command.exitStatus;
    case conquest::CommandLine::Action::odds:
      return conquest::printOdds(command.odds);
    case conquest::CommandLine::Action::advise:
      return conquest::printAdvice(command.advice);
    case conquest::CommandLine::Action::rateSeed:
      return conquest::printSeedRating(command.advice);
    case conquest::CommandLine::Action::history:
      return conquest::printHistory();
    case conquest::CommandLine::Action::stats:
      return conquest::printStatistics();
    case conquest::CommandLine::Action::pruneHistory:
      // The cast needs keepGames to be zero or more: -1 would become the largest size_t.
      return conquest::pruneHistoryTo(static_cast<std::size_t>(command.keepGames));
    case conquest::CommandLine::Action::headless:
      return conquest::playHeadless(command.headless);
    // Leaves the switch because the build decides what follows: the window game, or a refusal with
    // status 2.
    case conquest::CommandLine::Action::window:
      break;
  }
#ifdef CONQUEST_HAVE_WINDOW
  return conquest::playInWindow(command.window);
#else
  return fail("this build has no window; run it with --headless", conquest::exitBadInput);
#endif
}

}  // namespace

// Whatever is thrown ends the program with one line and status 1, never with an abort.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    // bad_alloc is also a std::exception, so this handler must stand before the general one.
    return fail("out of memory", 1);
  } catch (const std::exception& error) {
    return fail(error.what(), 1);
  }
}
