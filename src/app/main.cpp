#include <cstdio>

#include "app/command_line.hpp"
#include "app/compose.hpp"

int main(int argc, char** argv) {
  const conquest::CommandLine command = conquest::parseCommandLine(argc, argv);
  switch (command.action) {
    case conquest::CommandLine::Action::exit:
      return command.exitStatus;
    case conquest::CommandLine::Action::headless:
      return conquest::playHeadless(command.headless);
    case conquest::CommandLine::Action::window:
      break;
  }
#ifdef CONQUEST_HAVE_WINDOW
  return conquest::playInWindow(command.window);
#else
  std::fputs("conquest: this build has no window; run it with --headless\n", stderr);
  return conquest::exitBadInput;
#endif
}
