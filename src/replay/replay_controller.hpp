#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "replay/replay_frames.hpp"
#include "replay/replay_seek.hpp"
#include "report/message_log.hpp"
#include "screen/key.hpp"

namespace conquest {

// How fast a replay plays: the game's pauses as long as they were, 4 or 16 times shorter, or
// none at all.
enum class ReplaySpeed { asPlayed, times4, times16, atOnce };

// What the viewer's keys ask for. None of them reaches the game.
enum class ReplayCommand {
  playOrPause,
  nextKey,
  previousKey,
  nextTurn,
  previousTurn,
  nextCycle,
  previousCycle,
  start,
  end,
  asPlayed,
  times4,
  times16,
  atOnce,
  faster,
  slower,
  continueHere,
  leave,
};

// The viewer's key for a command, as the front ends' keys arrive (the game's Key): Space plays
// and pauses; Right and Left step a turn, Down and Up (PgDn and PgUp) a cycle, "." and "," a key;
// Home and End go to the start and the end; 1 to 4 set the speed, "+" and "-" change it; C
// continues from here; Escape and Q leave. None for any other key.
std::optional<ReplayCommand> replayCommandFor(Key key);

// A key takes this long while a replay plays as played (each key typed at a steady pace); at
// 4x and 16x a quarter and a sixteenth of it. "At once" waits neither for a key nor for a pause:
// it goes to the end at once, as End does.
inline constexpr double replayKeyMilliseconds = 100;

// How long a frame stays while the replay plays at `speed`: a pause for its steps (1 ms each),
// a position (the wait for the next key) for the key's time.
double frameMilliseconds(const ReplayFrame& frame, ReplaySpeed speed);

// The messages up to the frame shown that the viewer keeps: the last of them, at least this many.
inline constexpr std::size_t replayLogLines = 1000;

// A replay to step through, for any front end: the script's frames (ReplayFrames), the frame
// shown, whether it plays and how fast, and the game at that frame with its message log up to
// there. Time is the front end's clock in milliseconds, passed in: nothing here reads a clock,
// sleeps or draws. A front end shows game().screen.picture() and the log, calls advance() when
// nextDue() comes, and hands over the commands of the viewer's keys.
class ReplayController {
 public:
  explicit ReplayController(std::vector<Key> keys, int maxCycles = defaultMaxCycles);

  // What a command leaves the front end to do.
  enum class Exit { none, continueHere, leave };
  Exit apply(ReplayCommand command, double now);

  // While playing, moves on to the frame due at `now` (passing over those that are past) and
  // stops at the end. True when the frame shown changed.
  bool advance(double now);
  // When the next frame is due; none while paused.
  std::optional<double> nextDue() const;

  const std::vector<Key>& keys() const { return keys_; }
  const ReplayFrames& frames() const { return frames_; }
  std::size_t frame() const { return frame_; }
  ReplayFrame current() const { return frames_[frame_]; }
  bool playing() const { return playing_; }
  ReplaySpeed speed() const { return speed_; }
  // Counts every change of what is shown (the frame, playing or paused, the speed).
  std::uint64_t version() const { return version_; }

  // The game at the frame shown and its log up to there.
  const Game& game() const { return seek_->game(); }
  const MessageLog& log() const { return *log_; }

  // The keys a game continued from here begins with: those taken before the frame shown (from
  // a pause, the game goes on from the key before it and plays the rest of the pauses).
  std::vector<Key> keysToContinueWith() const;
  // Whether a game continued from here comes to the frame shown by the end of the cycle after
  // its last key, as a game continued from a computer's turn does: not when the frame lies
  // cycles after the game's last key (the computers playing on alone once the human holds no
  // country, up to a cycle limit), which a continued game would replay at play speed from that
  // key. continueHere is then refused (Exit::none), and the viewer says why.
  bool canContinueHere() const;
  // The cycle in which the last key before the frame shown was taken (0: none was).
  int lastKeyCycle() const;

  // Shows frame `frame` (the last, if beyond it); while playing, the replay goes on from there.
  void seek(std::size_t frame, double now);

 private:
  void show(std::size_t frame);

  std::vector<Key> keys_;
  int maxCycles_;
  ReplayFrames frames_;
  std::size_t frame_ = 0;
  bool playing_ = false;
  ReplaySpeed speed_ = ReplaySpeed::asPlayed;
  double shownSince_ = 0;  // while playing: when the frame shown began
  std::uint64_t version_ = 0;
  std::unique_ptr<MessageLog> log_;
  std::unique_ptr<ReplaySeek> seek_;
};

}  // namespace conquest
