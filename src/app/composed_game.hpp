#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "game/game.hpp"
#include "play/play.hpp"
#include "report/fan_out_observer.hpp"
#include "report/game_follower.hpp"
#include "report/message_log.hpp"
#include "session/key_watcher.hpp"
#include "session/resume_terminal.hpp"

namespace conquest {

// Who listens to a composed game: nobody (a headless run without a transcript: the game is not
// even asked to report), the message log (and whatever else is added with `listen`), or the log
// and the follower, what the panel beside the picture and the map's highlights are made of (the
// window's and the page's).
enum class Listeners { none, log, panel };

// A game over a platform's terminal, the key script played before the platform's own keys
// (resuming) and every key the game receives written to the records added. Every edition's game is
// made here: the headless run, the window and the page.
class ComposedGame {
 public:
  ComposedGame(Terminal& platform, std::vector<Key> script, Listeners listeners,
               ResumePacing* pacing = nullptr);

  // Records every key from now on (with `includeScript` false, the scripted keys are left out:
  // they are in the record already).
  void record(KeySink& sink, bool includeScript) { terminal_.addRecord(sink, includeScript); }
  // One more listener, told each report after the message log (so it finds the log up to date).
  // Only a game that listens (not Listeners::none) reports; add listeners before `run`.
  void listen(Observer& observer) { observers_.add(observer); }

  // Plays the game to its end or its stop; the messages still on the screen end the log.
  Outcome run(int maxCycles);

  Game& game() { return *game_; }
  const MessageLog& log() const { return log_; }
  // The transcript written to `sink` as the game goes, the log keeping none of it (a headless
  // run's --transcript).
  void streamTranscript(TranscriptSink& sink) { log_.streamTranscript(sink); }
  const GameFollower* follower() const { return follower_.get(); }
  // The keys of the script not yet handed to the game (for the progress of resuming).
  std::size_t scriptedKeysLeft() const { return terminal_.scriptedKeysLeft(); }

 private:
  ResumeTerminal terminal_;
  KeyWatcher watcher_;
  FanOutObserver observers_;
  MessageLog log_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<GameFollower> follower_;
};

}  // namespace conquest
