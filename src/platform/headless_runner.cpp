/*
 * Runs one game from a key script and then writes the requested outputs. Options, script and
 * output paths are all checked first, so bad input ends the run before a game exists. After play,
 * the dump, screenshot and transcript are each tried in turn, even when an earlier one failed.
 */
#include "platform/headless_runner.hpp"

#include <memory>
#include <vector>

#include "platform/dump.hpp"
#include "platform/headless_terminal.hpp"
#include "platform/key_script.hpp"
#include "platform/message_log.hpp"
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
  int onStandardOutput = 0;
  for (const std::string* output :
       {&options.dumpFile, &options.screenshotFile, &options.transcriptFile}) {
    // Two outputs on standard output would run together, so "-" may be named once; empty names
    // count as not requested.
    if (*output == "-") ++onStandardOutput;
  }
  if (onStandardOutput > 1) {
    error = "only one of the dump, the screenshot and the transcript can go to standard output";
    return exitBadInput;
  }
  std::vector<Key> keys;
  if (!loadKeyScript(options.keysFile, keys, error)) return exitBadInput;
  for (const std::string* output :
       {&options.dumpFile, &options.screenshotFile, &options.transcriptFile}) {
    // checkWritable would take "-" for an ordinary file name, so standard output is skipped here.
    if (!output->empty() && *output != "-" && !checkWritable(*output, error)) return exitBadInput;
  }

  // The terminal and the log are declared before the game that is given them, so they are
  // destroyed after it.
  HeadlessTerminal terminal(std::move(keys));
  MessageLog log;
  const bool logged = !options.transcriptFile.empty();
  // Large; made once, before play. Only a run that writes a transcript listens to the game.
  const auto game = std::make_unique<Game>(terminal, logged ? &log : nullptr);
  const Outcome outcome = runGame(*game, options.maxCycles);
  game->screen.reportMessageRows();  // the messages still on the screen end the log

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
    // The first failure keeps its message: if the dump and the screenshot both fail, `error` still
    // describes the dump.
    if (status == exitDone) error = screenshotError;
    status = exitOutputFailed;
  }
#endif
  std::string transcriptError;
  if (logged && !writeWholeFile(options.transcriptFile, log.transcript(), transcriptError)) {
    if (status == exitDone) error = transcriptError;
    status = exitOutputFailed;
  }
  game->screen.restoreDisplay();
  return status;
}

}  // namespace conquest
