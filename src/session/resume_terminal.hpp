#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "screen/terminal.hpp"

namespace conquest {

// Where recorded keys go, one key's script text at a time (a file, a browser's storage). Returns
// false when the text could not be kept: the sink has said why, and it is given no more keys.
class KeySink {
 public:
  virtual bool write(std::string_view scriptText) = 0;

 protected:
  ~KeySink() = default;
};

// A terminal that is told whether the game is still resuming from its scripted keys (a stored
// game or a key script played through before the live keys), for the pace of its frames. Not
// the replay viewer (replay/), which shows a played game to step through.
class ResumePacing {
 public:
  virtual void resuming(bool running) = 0;

 protected:
  ~ResumePacing() = default;
};

// Resuming and recording over any terminal: the keys of a script come first, then the inner
// terminal's; every key the game receives is written to each record as it is handed over. While
// scripted keys remain the pauses take no time (the inner terminal still handles its events and
// shows the picture in each), so a recorded game is resumed in a moment.
class ResumeTerminal final : public Terminal {
 public:
  ResumeTerminal(Terminal& inner, std::vector<Key> script, ResumePacing* pacing = nullptr);

  // Records every key from now on; with `includeScript` false the scripted keys are left out
  // (they are in the record already: a game resumed into its own record).
  void addRecord(KeySink& sink, bool includeScript);

  void present(const Picture& picture) override;
  Key waitKey() override;
  void pause(int steps) override;

  std::size_t scriptedKeysLeft() const { return script_.size() - next_; }

 private:
  struct Record {
    KeySink* sink;
    bool includeScript;
  };

  Key scripted();
  void record(Key key, bool fromScript);

  Terminal& inner_;
  std::vector<Key> script_;
  std::size_t next_ = 0;
  ResumePacing* pacing_;
  std::vector<Record> records_;
};

}  // namespace conquest
