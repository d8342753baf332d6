#include "app/compose.hpp"

#include <fcntl.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/composed_game.hpp"
#include "host/game_history.hpp"
#include "host/output_file.hpp"
#include "report/dump.hpp"
#include "session/error_text.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"
#ifdef CONQUEST_HAVE_PNG
#include "host/png_writer.hpp"
#endif
#include "host/record_file.hpp"
#include "host/state_folder.hpp"
#include "host/stop_signals.hpp"
#include "host/window_loader.hpp"
#include "replay/replay_controller.hpp"

namespace conquest {

namespace {

int fail(const std::string& message, int status) {
  sayError(message);
  return status;
}

// The transcript written to its file as the game goes (a headless run), so that it takes no
// memory however long the game is.
class TranscriptFile final : public TranscriptSink {
 public:
  void write(std::string_view text) override { output.write(text); }
  StreamedOutput output;
};

// What a run leaves behind when its game has ended.
struct RunEnd {
  std::string dumpFile{};  // empty: none
  std::string screenshotFile{};
  std::string transcriptFile{};
  TranscriptFile* streamedTranscript = nullptr;  // in place of transcriptFile: written as it went
  const RecordFile* record = nullptr;  // --record: a failed recording is a failure of the run
};

// The one path for every run's end (a window has had its last look first): the dump and the
// screenshot (both of the last picture, before the display is restored), the transcript, and the
// exit status.
int finish(ComposedGame& composed, const Outcome& outcome, const RunEnd& ending) {
  int status = exitDone;
  std::string error;
  if (!ending.dumpFile.empty() &&
      !writeWholeFile(ending.dumpFile, formatDump(composed.game(), outcome), error)) {
    status = exitOutputFailed;
  }
#ifdef CONQUEST_HAVE_PNG
  std::string screenshotError;
  if (!ending.screenshotFile.empty() &&
      !writePng(ending.screenshotFile, composed.game().screen.picture(), screenshotError)) {
    if (status == exitDone) error = screenshotError;
    status = exitOutputFailed;
  }
#endif
  std::string transcriptError;
  bool transcriptWritten = true;
  if (ending.streamedTranscript != nullptr) {
    ending.streamedTranscript->write(composed.log().transcript());  // the rest and the summary
    transcriptWritten = ending.streamedTranscript->output.commit(transcriptError);
  } else if (!ending.transcriptFile.empty()) {
    transcriptWritten =
        writeWholeFile(ending.transcriptFile, composed.log().transcript(), transcriptError);
  }
  if (!transcriptWritten) {
    if (status == exitDone) error = transcriptError;
    status = exitOutputFailed;
  }
  composed.game().screen.restoreDisplay();
  // An output given up for a stop signal (a FIFO that no one read) is no failure to report.
  if (status != exitDone && stopSignal() == 0) fail(error, status);
  if (ending.record != nullptr && ending.record->failed()) status = exitOutputFailed;
  if (stopSignal() != 0) status = 128 + stopSignal();
  return status;
}

// The keys a game takes, kept in memory as a key script, to watch the game at its end.
class KeptKeys final : public KeySink {
 public:
  bool write(std::string_view scriptText) override {
    text_.append(scriptText);
    return true;
  }
  std::vector<Key> keys() const { return parseKeyScript(text_); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Whether two names are the same file, by fileIdentity, as the command line tells them (the same
// file now, or the same place for one not made yet); "-" and no name are no file here.
bool sameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty() || a == "-" || b == "-") return false;
  const std::optional<std::string> identity = fileIdentity(a, 1);
  return identity && identity == fileIdentity(b, 1);
}

// The keys kept in the last game's file, read as the file is kept: from a folder of the user's
// own that no one else may write, never through a link, never waiting on a FIFO. False with
// `none` set when there is no such file (or it is empty), otherwise with a one-line reason in
// `error`.
bool loadLastGame(const std::string& path, std::vector<Key>& keys, bool& none, std::string& error) {
  none = false;
  StateFolder folder;
  if (!folder.open(path, false, error, &none)) return false;
  const int fd = folder.openFile(std::filesystem::path(path).filename().string(), O_RDONLY, error);
  if (fd < 0) {
    none = errno == ENOENT;
    return false;
  }
  if (!loadKeyScript(fd, path, keys, error)) return false;
  none = keys.empty();
  return !none;
}

// The keys of the last game played in a window, when it is unfinished; otherwise a one-line
// reason and the exit status in `status`.
bool loadUnfinishedGame(const std::string& path, std::vector<Key>& keys, int& status) {
  const std::string noGame = "there is no unfinished game to resume";
  std::string error;
  bool none = false;
  if (!loadLastGame(path, keys, none, error)) {
    status = fail(none ? noGame + " (" + path + " holds none)" : noGame + ": " + error,
                  exitOutputFailed);
    return false;
  }
  // Played out headless, the keys tell whether the game was won.
  HeadlessTerminal nothing({});
  ComposedGame replay(nothing, keys, Listeners::none);
  if (replay.run(defaultMaxCycles).ending == Ending::victory) {
    status = fail(
        "there is no unfinished game to resume: the last one was played to its end (" + path + ")",
        exitOutputFailed);
    return false;
  }
  return true;
}

// The keys of the game to replay: game `game` of the history (from 1), the file named, or the last
// game played in a window (read as --resume reads it). Otherwise a one-line reason and the exit
// status in `status`: 2 for a named file that is no key script, 1 when there is no such game or
// last game to show.
bool loadReplay(const std::string& file, int game, const std::string& lastGame,
                const std::string& lastGameProblem, std::vector<Key>& keys, int& status) {
  std::string error;
  if (game > 0) {
    History history;
    if (lastGame.empty()) error = lastGameProblem;
    if (!lastGame.empty() && readHistory(lastGame, history, error)) {
      if (static_cast<std::size_t>(game) <= history.entries.size()) {
        keys = parseKeyScript(history.entries[static_cast<std::size_t>(game) - 1].keys);
        return true;
      }
      error = "the history holds " + std::to_string(history.entries.size()) +
              (history.entries.size() == 1 ? " game" : " games");
    }
    status = fail("--replay-game: there is no game " + std::to_string(game) + ": " + error,
                  exitOutputFailed);
    return false;
  }
  if (!file.empty()) {
    if (loadKeyScript(file, keys, error)) return true;
    status = fail(error, exitBadInput);
    return false;
  }
  if (lastGame.empty()) {
    status = fail("there is no game to replay: " + lastGameProblem, exitOutputFailed);
    return false;
  }
  bool none = false;
  if (loadLastGame(lastGame, keys, none, error)) return true;
  status = fail(none ? "there is no game to replay (" + lastGame + " holds none)"
                     : "there is no game to replay: " + error,
                exitOutputFailed);
  return false;
}

}  // namespace

int playHeadless(const HeadlessOptions& options) {
  exitOnStopSignals();
  if (const std::optional<std::string> problem = headlessOptionsProblem(options)) {
    return fail(*problem, exitBadInput);
  }
#ifndef CONQUEST_HAVE_PNG
  if (!options.screenshotFile.empty()) {
    return fail("--screenshot: this edition cannot write screenshots", exitBadInput);
  }
#endif
  std::vector<Key> keys;
  std::string error;
  if (!loadKeyScript(options.keysFile, keys, error)) return fail(error, exitBadInput);
  for (const std::string* output :
       {&options.dumpFile, &options.screenshotFile, &options.transcriptFile}) {
    if (!output->empty() && *output != "-" && !checkWritable(*output, error)) {
      return fail(error, exitBadInput);
    }
  }

  HeadlessTerminal platform({});  // no keys of its own: when the script's end, the run stops
  ComposedGame composed(platform, std::move(keys),
                        options.transcriptFile.empty() ? Listeners::none : Listeners::log);
  TranscriptFile transcript;
  if (!options.transcriptFile.empty()) {
    if (!transcript.output.open(options.transcriptFile, error)) return fail(error, exitBadInput);
    composed.streamTranscript(transcript);
  }
  const Outcome outcome = composed.run(options.maxCycles);
  RunEnd ending{options.dumpFile, options.screenshotFile, {}};
  if (!options.transcriptFile.empty()) ending.streamedTranscript = &transcript;
  return finish(composed, outcome, ending);
}

int playInWindow(const WindowOptions& options) {
  std::string error;
  const std::string lastGame = lastGamePath(error);
  const std::string lastGameProblem = error;
  std::vector<Key> script;
  if (options.replay) {
    int status = exitDone;
    if (!loadReplay(options.replayFile, options.replayGame, lastGame, lastGameProblem, script,
                    status)) {
      return status;
    }
  } else if (options.resume) {
    if (lastGame.empty()) return fail("there is no game to resume: " + error, exitOutputFailed);
    int status = exitDone;
    if (!loadUnfinishedGame(lastGame, script, status)) return status;
  } else if (!options.keysFile.empty() && !loadKeyScript(options.keysFile, script, error)) {
    return fail(error, exitBadInput);
  }
  for (const std::string* output : {&options.recordFile, &options.transcriptFile}) {
    if (!output->empty() && *output != "-" && !checkWritable(*output, error)) {
      return fail(error, exitBadInput);
    }
  }
  // The file that keeps the last game is written as keys are typed, by one window at a time: no
  // other output may be it.
  for (const auto& [option, file] : {std::pair{"--record", &options.recordFile},
                                     std::pair{"--transcript", &options.transcriptFile}}) {
    if (sameFile(lastGame, *file)) {
      return fail(std::string(option) + " '" + *file +
                      "' is the file that keeps the last game for --resume",
                  exitBadInput);
    }
  }

  noteStopSignals();
  const std::unique_ptr<WindowPlatform> window = openWindow(options, error);
  if (!window) return fail(error, exitOutputFailed);

  // The replay viewer comes first; a game continued from it is a new game whose keys are those
  // taken up to there, recorded whole as any new game is.
  if (options.replay) {
    ReplayController replay(std::move(script));
    Action exit = window->viewReplay(replay);
    if (exit.kind != ActionKind::continueWith) {
      return stopSignal() != 0 ? 128 + stopSignal() : exitDone;
    }
    script = std::move(exit.keys);
  }

  // The window plays games one after another while the player asks for a new one at the end of
  // each (or continues from a point of one in the viewer). The records are opened only now that
  // the window shows. Recording into the script being resumed adds the new keys to it; another
  // record holds the whole game. --record and --transcript hold the first game; the last game's
  // file holds every game played in the window, begun anew with each new game.
  // Every game is kept in the history as it ends or is left, and a game the last program left
  // without its entry (a crash) is added first, before a new game takes the last game's file.
  if (!lastGame.empty() && !fileUnfiledGame(lastGame, error)) {
    fail("the last game could not be added to the history: " + error, 0);
  }
  HistoryKeeper history(lastGame);
  int result = exitDone;
  for (bool first = true;; first = false) {
    const std::string& scriptFile = options.resume ? lastGame : options.keysFile;
    ComposedGame composed(window->terminal(), std::move(script), Listeners::panel, window.get());
    window->follow(*composed.follower(), composed.log());
    KeptKeys kept;  // every key the game takes, to watch the game at its end
    composed.record(kept, true);
    window->keysKept(kept.text());
    const std::string recordFile = first ? options.recordFile : std::string();
    RecordFile record(recordFile, "recording stopped, " + recordFile + " could not be written");
    if (!recordFile.empty()) {
      const bool resumed = sameFile(scriptFile, recordFile);
      if (record.open(resumed)) composed.record(record, !resumed);
    }
    const std::string keptFor = "the game's keys are not kept for --resume: ";
    RecordFile last(lastGame, keptFor + lastGame + " could not be written (play goes on)");
    // A game replayed from the last game's own file continues it, as a resumed game does.
    const bool continued = first && (options.resume || sameFile(lastGame, options.keysFile));
    bool inLastGame = false;
    if (lastGame.empty()) {
      if (first) fail(keptFor + lastGameProblem, 0);
    } else if (last.open(continued, RecordFile::Sharing::exclusive)) {
      composed.record(last, !continued);
      inLastGame = true;
    }
    history.begins(inLastGame, continued);
    window->statisticsKnown(history.statisticsShown(std::nullopt));  // the games before this one

    // A game in the window has no limit on the cycles.
    const Outcome outcome = composed.run(INT_MAX);
    history.ends(kept.text());
    const bool won = outcome.ending == Ending::victory;
    // A won game's end shows the statistics with this game.
    if (won) window->statisticsKnown(history.statisticsShown(std::string_view(kept.text())));
    bool another = false;
    // What the mid-end's offers at the end ask for, carried out.
    for (Action choice = window->gameEnded(won);; choice = window->gameEnded(won)) {
      if (choice.kind == ActionKind::newGame) {
        script.clear();
        another = true;
      } else if (choice.kind == ActionKind::openViewer) {
        // The viewer opens at the game's end; continuing from a point of it is a new game.
        ReplayController replay(kept.keys());
        if (choice.atEnd) replay.apply(ReplayCommand::end, 0);
        Action exit = window->viewReplay(replay);
        if (exit.kind == ActionKind::continueWith) {
          script = std::move(exit.keys);
          another = true;
        } else if (!window->closed() && stopSignal() == 0) {
          continue;  // back to the end of the game
        }
      }
      break;
    }
    RunEnd ending;
    ending.transcriptFile = first ? options.transcriptFile : std::string();
    ending.record = &record;
    const int status = finish(composed, outcome, ending);
    if (status != exitDone) result = status;
    if (!another || stopSignal() != 0) return result;
    window->forgetGame();
  }
}

}  // namespace conquest
