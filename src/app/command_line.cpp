/*
 * Turns the program's arguments into one CommandLine: an action and the settings that action
 * needs. The options are declared with CLI11, their values taken as text; two passes over the raw
 * arguments refuse what the parser would let through, and then the parser fills the variables.
 * After that the actions are tried in a fixed order (odds, advice, history, headless, window), and
 * the first one asked for checks its options and returns. A refusal at any step is thrown as a
 * UsageError and ends in the one handler at the bottom.
 */
#include "app/command_line.hpp"

#include <CLI/CLI.hpp>
#include <climits>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/output_file.hpp"
#include "odds/battle_odds.hpp"
#include "session/error_text.hpp"

namespace conquest {

namespace {

// A parse error as a single line, whatever the library put in its message.
std::string oneLine(std::string text) {
  // Each line break becomes a space and the spaces left at the end are dropped: "a\nb\n" gives "a
  // b".
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Derives from no standard exception, so a handler for std::exception would not see it. The
// helpers that throw it must be called inside the outer try block of parseCommandLine.
struct UsageError {
  std::string message;
};

// A flag takes no value: "--headless=no" is refused rather than read as off (or "=2" as on).
void refuseFlagValues(const CLI::App& app, int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // By convention what follows "--" is no option, so a text such as "--headless=no" after it is
    // left alone.
    if (argument == "--") break;
    const std::size_t equals = argument.find('=');
    if (argument.rfind("--", 0) != 0 || equals == std::string_view::npos) continue;
    // In "--headless=no" the sign is at index 10, so the 8 characters from index 2 on give
    // "headless".
    const std::string name(argument.substr(2, equals - 2));
    for (const CLI::Option* option : app.get_options()) {
      // A maximum of 0 values marks a flag. --odds and --replay may stand without a value too, but
      // their maximum is above 0, so "--replay=F" passes.
      if (option->get_expected_max() == 0 && option->check_lname(name)) {
        throw UsageError{"--" + name + " is a flag and takes no value: '" + std::string(argument) +
                         "'"};
      }
    }
  }
}

// A file the run reads or writes, by the option that names it.
struct NamedFile {
  // refuseSameFiles compares this text to tell the key script from the outputs, so callers have to
  // spell it just as the option is declared.
  std::string option;
  std::string path;  // empty: not given; "-": standard input for --keys, standard output otherwise
};

// Refuses two of the files that name the same file (one file through two names or a link, or a
// file not made yet under two spellings), so that no output overwrites the key script or another
// output. The one pair allowed is --keys F --record F, which replays F and adds to it.
void refuseSameFiles(const std::vector<NamedFile>& files) {
  // Runs parallel to files, index for index. A file that was not given holds nullopt, so the two
  // lists keep the same length.
  std::vector<std::optional<std::string>> identities;
  for (const NamedFile& file : files) {
    // The second argument is the standard stream that "-" means for this option: 0, the input, for
    // --keys and 1, the output, for the others.
    identities.push_back(file.path.empty()
                             ? std::nullopt
                             : fileIdentity(file.path, file.option == "--keys" ? 0 : 1));
  }
  for (std::size_t a = 0; a < files.size(); ++a) {
    for (std::size_t b = a + 1; b < files.size(); ++b) {
      // The first test is needed because two empty optionals compare equal: without it, two
      // options that were not given would be refused as the same file.
      if (!identities[a] || identities[a] != identities[b]) continue;
      // Tested in this order only, so a list passed in has to name --keys before --record.
      if (files[a].option == "--keys" && files[b].option == "--record") continue;
      // Two outputs on standard output are headlessOptionsProblem's to refuse.
      if (files[a].path == "-" && files[b].path == "-" && files[a].option != "--keys") continue;
      throw UsageError{files[a].option + " '" + files[a].path + "' and " + files[b].option + " '" +
                       files[b].path + "' name the same file"};
    }
  }
}

// --odds is given once, and --help and --version are options like any other beside it: each of
// these is refused in one line rather than read as more counts or run instead.
void refuseOddsMixes(int argc, const char* const* argv) {
  // Has to run before app.parse: there --help or --version ends the parse with CLI::Success, and
  // oddsRequest would never see the mix.
  int odds = 0;
  std::string other;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    // Both spellings count, so "--odds 3 2 --odds=4" gives 2 and is refused below.
    if (argument == "--odds" || argument.rfind("--odds=", 0) == 0) ++odds;
    if (argument == "--help" || argument == "-h" || argument == "--version") {
      other = std::string(argument);
    }
  }
  if (odds > 1) throw UsageError{"--odds is given more than once"};
  if (odds == 1 && !other.empty()) throw UsageError{"--odds cannot be used with " + other};
}

// --odds ATTACKERS DEFENDERS, alone: both counts whole numbers from 1 to 1500.
OddsRequest oddsRequest(const CLI::App& app, const CLI::Option* odds,
                        const std::vector<std::string>& counts) {
  // Goes through every declared option, so one added later is refused beside --odds without a
  // change here.
  for (const CLI::Option* option : app.get_options()) {
    if (option != odds && option->count() > 0) {
      throw UsageError{"--odds cannot be used with " + option->get_name()};
    }
  }
  if (counts.size() != 2) {
    throw UsageError{"--odds needs two counts: the attackers and the defenders"};
  }
  int values[2] = {0, 0};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string& text = counts[i];
    const std::optional<int> count = wholeNumber(text);
    // Both ends are allowed: 1 and 1500 pass, 0 and 1501 are refused.
    if (!count || *count < 1 || *count > oddsLargestCount) {
      throw UsageError{"--odds: '" + text + "' is not a whole number from 1 to " +
                       std::to_string(oddsLargestCount)};
    }
    values[i] = *count;
  }
  return {values[0], values[1]};
}

// --advise FILE or --rate-seed N, with --playouts N at most: nothing else.
AdviceRequest adviceRequest(const CLI::App& app, const CLI::Option* asked,
                            const CLI::Option* playoutsOption, const std::string& value,
                            const std::string& playouts) {
  // --advise and --rate-seed given together are refused here as well, since each is just another
  // option to the other. The caller tries --advise first, so the message names it first.
  for (const CLI::Option* option : app.get_options()) {
    if (option != asked && option != playoutsOption && option->count() > 0) {
      throw UsageError{asked->get_name() + " cannot be used with " + option->get_name()};
    }
  }
  AdviceRequest request;
  if (asked->get_name() == "--advise") {
    if (value.empty()) throw UsageError{"--advise: empty file name"};
    request.keysFile = value;
  } else {
    // The sign is taken off so that wholeNumber reads only what follows it: "-7" is read as 7 and
    // negated below. The range is therefore the same on both sides of 0.
    const bool negative = !value.empty() && value[0] == '-';
    const std::optional<int> seed = wholeNumber(negative ? value.substr(1) : value);
    if (!seed) {
      throw UsageError{"--rate-seed: '" + value + "' is not a whole number from -" +
                       std::to_string(INT_MAX) + " to " + std::to_string(INT_MAX)};
    }
    request.seed = negative ? -static_cast<long long>(*seed) : *seed;
  }
  // Without --playouts the request keeps the count that AdviceRequest starts with. The option is
  // tested by its count, so an empty value given is still checked.
  if (playoutsOption->count() > 0) {
    const std::optional<int> count = wholeNumber(playouts);
    if (!count || *count < 1 || *count > 1000000) {
      throw UsageError{"--playouts: '" + playouts + "' is not a whole number from 1 to 1000000"};
    }
    request.playouts = *count;
  }
  return request;
}

// --history, --stats or --prune-history N: alone, N a whole number from 0 up.
CommandLine::Action historyRequest(const CLI::App& app,
                                   const std::vector<const CLI::Option*>& asked,
                                   const std::string& keep, int& keepGames) {
  // The list must not be empty. Its first entry is the one request allowed; a second one is found
  // by the loop below, so --history with --stats is refused in the name of --history.
  const CLI::Option* request = asked.front();
  for (const CLI::Option* option : app.get_options()) {
    if (option != request && option->count() > 0) {
      throw UsageError{request->get_name() + " cannot be used with " + option->get_name()};
    }
  }
  if (request->get_name() == "--history") return CommandLine::Action::history;
  if (request->get_name() == "--stats") return CommandLine::Action::stats;
  // Only --prune-history gets this far. 0 is a valid number here and keeps no game, so text that
  // is no number must be refused and not read as 0.
  const std::optional<int> games = wholeNumber(keep);
  if (!games) {
    throw UsageError{"--prune-history: '" + keep + "' is not a whole number of games from 0 to " +
                     std::to_string(INT_MAX)};
  }
  keepGames = *games;
  return CommandLine::Action::pruneHistory;
}

}  // namespace

// Does not end the process itself: help, version and refusals come back as Action::exit with the
// status to use, their text already written.
CommandLine parseCommandLine(int argc, const char* const* argv) {
  CLI::App app{"A world-conquest board game: you against the Soviet Block and the Common Market.",
               "conquest"};
  app.set_version_flag("--version", std::string("conquest ") + CONQUEST_VERSION);

  bool headless = false;
  // Bound to the options by reference and filled by app.parse, so they have to live as long as app
  // is used. Numbers are taken as text too, which lets the checks below word their own refusals.
  std::string keys, dump, screenshot, transcript, maxCycles, aspect, scale, record;
  bool fullscreen = false;
  bool resume = false;
  bool classic = false;
  std::string replay;

  app.add_flag("--headless", headless,
               "Play without a window: keys from a script, pauses take no time, the state is "
               "written at the end");
  // The option pointers are kept for their count(): an empty text alone cannot tell --keys with an
  // empty name from no --keys at all.
  CLI::Option* keysOption =
      app.add_option("--keys", keys, "Key script to play (headless: '-' or none reads stdin)");
  CLI::Option* dumpOption =
      app.add_option("--dump", dump, "Headless: write the final state as JSON ('-': stdout)");
  CLI::Option* screenshotOption =
      app.add_option("--screenshot", screenshot, "Headless: write the final screen as a PNG");
  CLI::Option* transcriptOption =
      app.add_option("--transcript", transcript,
                     "Write the message log as plain text, one message a line ('-': stdout)");
  CLI::Option* maxCyclesOption = app.add_option(
      "--max-cycles", maxCycles, "Headless: the most turn cycles a run may begin (default 10000)");
  CLI::Option* aspectOption =
      app.add_option("--aspect", aspect, "Window: pixel shape, 'square' or '4:3' (default 4:3)");
  CLI::Option* scaleOption =
      app.add_option("--scale", scale, "Window: whole scale factor from 1 up (default: fit)");
  CLI::Option* fullscreenOption = app.add_flag("--fullscreen", fullscreen, "Window: full screen");
  CLI::Option* classicOption =
      app.add_flag("--classic", classic,
                   "Window: the game alone, without the panel, the map highlights and the mouse");
  CLI::Option* recordOption =
      app.add_option("--record", record, "Window: record the keys played as a key script");
  CLI::Option* resumeOption =
      app.add_flag("--resume", resume,
                   "Window: continue the last game played in a window; takes --record, "
                   "--transcript and the window options");
  std::vector<std::string> oddsCounts;
  CLI::Option* oddsOption =
      app.add_option("--odds", oddsCounts,
                     "Print the odds of an attack fought to the end as JSON (counts 1 to 1500)");
  // Taken as 0 to 2 values so that a missing count gets the message of oddsRequest.
  oddsOption->expected(0, 2)->option_text("ATTACKERS DEFENDERS");
  std::string advise, rateSeed, playouts;
  CLI::Option* adviseOption = app.add_option(
      "--advise", advise,
      "Print each candidate answer's chance of winning at the question a key script stops at");
  CLI::Option* rateSeedOption = app.add_option(
      "--rate-seed", rateSeed, "Print the chance of winning a fast game from a seed's opening");
  CLI::Option* playoutsOption = app.add_option(
      "--playouts", playouts, "--advise, --rate-seed: playouts of each answer (default 2401)");
  adviseOption->type_name("FILE");
  rateSeedOption->type_name("N");
  playoutsOption->type_name("N");
  // With 0 or 1 values a bare --replay is accepted: it counts as given and leaves the text empty.
  CLI::Option* replayOption =
      app.add_option("--replay", replay,
                     "Window: step through a key script or record (default: the last game)")
          ->expected(0, 1);
  bool history = false;
  bool stats = false;
  std::string keepGames;
  CLI::Option* historyOption = app.add_flag(
      "--history", history, "Print every game played in a window as JSON lines, oldest first");
  CLI::Option* statsOption = app.add_flag(
      "--stats", stats, "Print the statistics of the games played in a window as JSON");
  CLI::Option* pruneOption = app.add_option(
      "--prune-history", keepGames, "Remove all but the N games played last from the history");
  pruneOption->type_name("N");
  std::string replayGame;
  CLI::Option* replayGameOption = app.add_option(
      "--replay-game", replayGame,
      "Window: step through game N of --history (1: the first) in the replay viewer");
  replayGameOption->type_name("N");
  keysOption->type_name("FILE");
  dumpOption->type_name("FILE");
  screenshotOption->type_name("FILE");
  transcriptOption->type_name("FILE");
  maxCyclesOption->type_name("N");
  aspectOption->type_name("square|4:3");
  scaleOption->type_name("N");
  recordOption->type_name("FILE");
  replayOption->type_name("[FILE]");

  CommandLine result;
  try {
    // The inner block turns the parser's errors into UsageError, so that they reach the same
    // handler as the program's own. CLI::Success derives from CLI::ParseError and has to be caught
    // first, or --help would be reported as an error.
    try {
      refuseFlagValues(app, argc, argv);
      refuseOddsMixes(argc, argv);
      app.parse(argc, argv);
    } catch (const CLI::Success& done) {  // --help or --version
      result.action = CommandLine::Action::exit;
      // Prints the help or version text and gives the status that belongs to it.
      result.exitStatus = app.exit(done);
      return result;
    } catch (const CLI::ParseError& error) {
      throw UsageError{oneLine(error.what())};
    }

    // Each of the one-shot requests returns from its own block, so the checks further down can
    // take for granted that none of them was given.
    if (oddsOption->count() > 0) {
      result.odds = oddsRequest(app, oddsOption, oddsCounts);
      result.action = CommandLine::Action::odds;
      return result;
    }

    for (CLI::Option* asked : {adviseOption, rateSeedOption}) {
      if (asked->count() == 0) continue;
      result.advice = adviceRequest(app, asked, playoutsOption,
                                    asked == adviseOption ? advise : rateSeed, playouts);
      result.action =
          asked == adviseOption ? CommandLine::Action::advise : CommandLine::Action::rateSeed;
      return result;
    }
    // Both options that take --playouts have returned above, so here it stands without either.
    if (playoutsOption->count() > 0) throw UsageError{"--playouts needs --advise or --rate-seed"};

    std::vector<const CLI::Option*> historyAsked;
    // The order of this list decides which request historyRequest takes as the one asked for.
    for (const CLI::Option* option : {historyOption, statsOption, pruneOption}) {
      if (option->count() > 0) historyAsked.push_back(option);
    }
    if (!historyAsked.empty()) {
      result.action = historyRequest(app, historyAsked, keepGames, result.keepGames);
      return result;
    }

    if (headless) {
      // These would have no effect without a window, so they are refused rather than silently
      // ignored.
      for (const CLI::Option* option :
           {aspectOption, scaleOption, fullscreenOption, classicOption, recordOption, resumeOption,
            replayOption, replayGameOption}) {
        if (option->count() > 0) {
          throw UsageError{option->get_name() +
                           " is for the window and cannot be used with "
                           "--headless"};
        }
      }
      for (const auto& [option, file] :
           {std::pair{keysOption, &keys}, std::pair{dumpOption, &dump},
            std::pair{screenshotOption, &screenshot}, std::pair{transcriptOption, &transcript}}) {
        // An empty name has to be refused while count() still tells it apart: refuseSameFiles
        // takes an empty path as not given.
        if (option->count() > 0 && file->empty()) {
          throw UsageError{option->get_name() + ": empty file name"};
        }
      }
      result.action = CommandLine::Action::headless;
      // Set before the comparison, which reads this field and not the typed text. Without --keys
      // the field keeps its default, so the comparison covers the script the run will really read.
      if (keysOption->count() > 0) result.headless.keysFile = keys;
      refuseSameFiles({{"--keys", result.headless.keysFile},
                       {"--dump", dump},
                       {"--screenshot", screenshot},
                       {"--transcript", transcript}});
      if (dumpOption->count() > 0) result.headless.dumpFile = dump;
      if (screenshotOption->count() > 0) result.headless.screenshotFile = screenshot;
      if (transcriptOption->count() > 0) result.headless.transcriptFile = transcript;
      if (maxCyclesOption->count() > 0) {
        // A returned text is the refusal; the limit itself comes back through the second argument,
        // as nothing else here sets it.
        if (const std::optional<std::string> problem =
                cycleLimitProblem(maxCycles, result.headless.maxCycles)) {
          throw UsageError{*problem};
        }
      }
      // Comes last because it judges the finished options together, such as two outputs that both
      // go to standard output.
      if (const std::optional<std::string> problem = headlessOptionsProblem(result.headless)) {
        throw UsageError{*problem};
      }
      return result;
    }

    // The reverse of the check for headless runs. --keys and --transcript are in neither list,
    // since both kinds of run take them.
    for (const CLI::Option* option : {dumpOption, screenshotOption, maxCyclesOption}) {
      if (option->count() > 0) throw UsageError{option->get_name() + " needs --headless"};
    }
    result.action = CommandLine::Action::window;
    // Without --aspect the window keeps its default; an empty value given is refused below like
    // any other unknown shape.
    if (aspectOption->count() > 0) {
      if (aspect == "square") {
        result.window.aspect = Aspect::square;
      } else if (aspect == "4:3") {
        result.window.aspect = Aspect::screen43;
      } else {
        throw UsageError{"--aspect: '" + aspect + "' is neither 'square' nor '4:3'"};
      }
    }
    if (scaleOption->count() > 0) {
      const std::optional<int> factor = wholeNumber(scale);
      // Text that is no whole number, or a number below 1, is told the range; a number above the
      // limit gets its own message below.
      if (!factor || *factor < 1)
        throw UsageError{"--scale: '" + scale + "' is not a whole number from 1 to " +
                         std::to_string(maxWindowScale)};
      if (*factor > maxWindowScale) {
        throw UsageError{"--scale: " + scale + " is above " + std::to_string(maxWindowScale) +
                         ", the largest scale"};
      }
      result.window.scale = *factor;
    }
    result.window.fullscreen = fullscreen;
    result.window.classic = classic;
    // Refused here because an empty keysFile or recordFile in the result means that none was
    // given.
    if (keysOption->count() > 0 && keys.empty()) throw UsageError{"--keys: empty file name"};
    if (recordOption->count() > 0 && record.empty()) throw UsageError{"--record: empty file name"};
    // The window's standard output is no place for a key record that its own messages share.
    if (record == "-") throw UsageError{"--record: '-' is not a file; name one (or /dev/stdout)"};
    if (transcriptOption->count() > 0 && transcript.empty()) {
      throw UsageError{"--transcript: empty file name"};
    }
    // "-" may pass here, unlike for --record: the transcript can go to standard output.
    result.window.transcriptFile = transcript;
    if (resume && keysOption->count() > 0) {
      throw UsageError{"--resume plays the last game's keys and cannot be used with --keys"};
    }
    if (replayOption->count() > 0) {
      // The viewer shows a game; the game's keys come from it, and --classic is the game alone.
      for (const CLI::Option* option : {keysOption, resumeOption, classicOption}) {
        if (option->count() > 0) {
          // The reason differs by option: --classic clashes with the viewer itself, the other two
          // with its choice of keys.
          throw UsageError{"--replay cannot be used with " + option->get_name() +
                           (option == classicOption ? ": the viewer is an addition to the game"
                                                    : ": the viewer chooses the keys")};
        }
      }
      // An empty name given is refused; no name at all is the last game.
      for (int i = 1; i < argc; ++i) {
        // The parser leaves the text empty for a bare --replay and for an empty name alike, so
        // only the raw arguments can tell them apart.
        const std::string_view argument = argv[i];
        if (argument == "--") break;
        // The bound on i + 1 comes first, so a bare --replay at the very end reads no further
        // argument.
        if (argument == "--replay=" ||
            (argument == "--replay" && i + 1 < argc && *argv[i + 1] == '\0')) {
          throw UsageError{"--replay: empty file name"};
        }
      }
      if (replay == "-") {
        throw UsageError{"--replay: '-' is not a file; name one (the viewer reads no stream)"};
      }
    }
    if (replayGameOption->count() > 0) {
      // A game of the history in the viewer: it chooses the keys, as --replay does.
      for (const CLI::Option* option : {keysOption, resumeOption, classicOption, replayOption}) {
        if (option->count() > 0) {
          throw UsageError{"--replay-game cannot be used with " + option->get_name()};
        }
      }
      const std::optional<int> number = wholeNumber(replayGame);
      // Games are counted from 1, so 0 is refused here, although --prune-history takes it.
      if (!number || *number < 1) {
        throw UsageError{"--replay-game: '" + replayGame + "' is not a whole number from 1 to " +
                         std::to_string(INT_MAX)};
      }
      // --replay was refused above, so replayFile will be empty and the number alone names the
      // game.
      result.window.replay = true;
      result.window.replayGame = *number;
    }
    // Only --keys F --record F passes with one file twice; --replay F --record F is refused, since
    // recording would write to the script being viewed.
    refuseSameFiles({{"--keys", keys},
                     {"--replay", replay},
                     {"--record", record},
                     {"--transcript", transcript}});
    result.window.keysFile = keys;
    result.window.recordFile = record;
    result.window.resume = resume;
    // Joined with the earlier value, because --replay-game has set it already and a plain
    // assignment would switch the viewer off again.
    result.window.replay = result.window.replay || replayOption->count() > 0;
    // Empty with replay set and no game number means the last game.
    result.window.replayFile = replay;
    return result;
  } catch (const UsageError& error) {
    // Settings stored before the throw stay in the result, so after Action::exit only the status
    // is to be used.
    sayError(error.message);
    result.action = CommandLine::Action::exit;
    result.exitStatus = exitBadInput;
    return result;
  }
}

}  // namespace conquest
