#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "platform/headless_runner.hpp"
#include "platform/key_script.hpp"
#include "platform/output_file.hpp"
#include "platform/sdl/window_main.hpp"

namespace {

int fail(const std::string& message, int status) {
  std::cerr << "conquest: " << message << "\n";
  return status;
}

int startWindow(const conquest::WindowOptions& options) {
#ifdef CONQUEST_HAVE_WINDOW
  // The files are checked before the window opens, like those of a headless run. A key script on
  // standard input is left for the window to read.
  std::string error;
  if (!options.keysFile.empty() && options.keysFile != "-") {
    std::vector<conquest::Key> keys;
    if (!conquest::loadKeyScript(options.keysFile, keys, error)) {
      return fail(error, conquest::exitBadInput);
    }
  }
  if (!options.recordFile.empty() && !conquest::checkWritable(options.recordFile, error)) {
    return fail(error, conquest::exitBadInput);
  }
  return conquest::runWindow(options);
#else
  (void)options;
  return fail("this build has no window; run it with --headless", conquest::exitBadInput);
#endif
}

int run(int argc, char** argv) {
  const conquest::CommandLine command = conquest::parseCommandLine(argc, argv);
  switch (command.action) {
    case conquest::CommandLine::Action::exit:
      return command.exitStatus;
    case conquest::CommandLine::Action::headless: {
      std::string error;
      const int status = conquest::runHeadless(command.headless, error);
      return status == conquest::exitDone ? status : fail(error, status);
    }
    case conquest::CommandLine::Action::window:
      break;
  }
  return startWindow(command.window);
}

}  // namespace

// Whatever is thrown ends the program with one line and status 1, never with an abort.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    return fail("out of memory", 1);
  } catch (const std::exception& error) {
    return fail(error.what(), 1);
  }
}
