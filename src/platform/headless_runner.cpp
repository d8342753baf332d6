#include "platform/headless_runner.hpp"

#include <memory>
#include <vector>

#include "platform/dump.hpp"
#include "platform/headless_terminal.hpp"
#include "platform/key_script.hpp"
#include "platform/output_file.hpp"
#ifdef CONQUEST_HAVE_PNG
#include "platform/png_writer.hpp"
#endif

namespace conquest {

int runHeadless(const HeadlessOptions& options, std::string& error) {
  if (options.maxCycles < 1) {
    error = "--max-cycles must be a whole number from 1 up";
    return exitBadInput;
  }
#ifndef CONQUEST_HAVE_PNG
  if (!options.screenshotFile.empty()) {
    error = "--screenshot: this edition cannot write screenshots";
    return exitBadInput;
  }
#endif
  if (options.dumpFile == "-" && options.screenshotFile == "-") {
    error = "the dump and the screenshot cannot both go to standard output";
    return exitBadInput;
  }
  std::vector<Key> keys;
  if (!loadKeyScript(options.keysFile, keys, error)) return exitBadInput;
  for (const std::string* output : {&options.dumpFile, &options.screenshotFile}) {
    if (!output->empty() && *output != "-" && !checkWritable(*output, error)) return exitBadInput;
  }

  HeadlessTerminal terminal(std::move(keys));
  const auto game = std::make_unique<Game>(terminal);  // large; made once, before play
  const Outcome outcome = runGame(*game, options.maxCycles);

  // Both outputs show the last picture, before the display is restored.
  int status = exitDone;
  if (!options.dumpFile.empty() &&
      !writeWholeFile(options.dumpFile, formatDump(*game, outcome), error)) {
    status = exitOutputFailed;
  }
#ifdef CONQUEST_HAVE_PNG
  std::string screenshotError;
  if (!options.screenshotFile.empty() &&
      !writePng(options.screenshotFile, game->screen.picture(), screenshotError)) {
    if (status == exitDone) error = screenshotError;
    status = exitOutputFailed;
  }
#endif
  game->screen.restoreDisplay();
  return status;
}

}  // namespace conquest
