#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "play/play.hpp"
#include "screen/key.hpp"
#include "world/world.hpp"

namespace conquest {

// One moment of a played key script that a viewer can show. Position k is the game waiting for
// key k + 1 having taken k keys (or, after the last key, the game's end); between two positions
// lie the game's pauses, each a moment shown as long as the pause lasts (a computer's whole turn
// takes no key, only pauses).
struct ReplayFrame {
  std::size_t keys = 0;      // the keys taken before this moment
  std::size_t pause = 0;     // 0: the position itself; n: the n-th pause after the last key taken
  int steps = 0;             // a pause's length in pause steps (1 ms each at the game's pace)
  int cycle = 0;             // the turn cycle under way (0 during the start-up)
  std::optional<Side> turn;  // whose turn it is (none during the start-up)
  bool isPosition() const { return pause == 0; }
};

// Every moment of a key script in the order they happen, found by one headless run of the whole
// script, with the lookups of a viewer: the moments where each key, turn and cycle begins. A
// script is played as a headless run plays it (at most `maxCycles` turn cycles); keys past the
// game's end are not taken.
//
// The moments are kept compactly, since a script may hold 64 MiB of keys: a pause's length in two
// bytes (a position's is 0), the frame of each position in four, and the cycle and turn once for
// each stretch of frames that shares them. A frame is put together from these when asked for.
class ReplayFrames {
 public:
  explicit ReplayFrames(const std::vector<Key>& keys, int maxCycles = defaultMaxCycles);

  std::size_t size() const { return steps_.size(); }
  ReplayFrame operator[](std::size_t frame) const;
  std::size_t last() const { return steps_.size() - 1; }

  // How the whole script's run ended, and the keys it took (the last position's number).
  Outcome outcome() const { return outcome_; }
  std::size_t keysTaken() const { return positions_.size() - 1; }
  // The frame of position k (0 .. keysTaken()).
  std::size_t position(std::size_t keys) const { return positions_[keys]; }
  // Whether key k (1 .. keysTaken()) changed nothing: the game waited for the next key with no
  // pause and the picture untouched since it took this one (a lower-case letter at the menu, a
  // Backspace on an empty line). A key after which the game ended was taken.
  bool keyIgnored(std::size_t key) const {
    return key >= 1 && key <= ignored_.size() && ignored_[key - 1];
  }

  // The first frame after `frame` where a position, a turn or a cycle begins; the last frame when
  // none does.
  std::size_t nextPosition(std::size_t frame) const;
  std::size_t nextTurn(std::size_t frame) const;
  std::size_t nextCycle(std::size_t frame) const;
  // The last frame before `frame` where one begins (so from inside a turn, its own beginning);
  // frame 0 when none does.
  std::size_t previousPosition(std::size_t frame) const;
  std::size_t previousTurn(std::size_t frame) const;
  std::size_t previousCycle(std::size_t frame) const;

  // The frames' memory in bytes, for the benchmark of the viewer's bound.
  std::size_t bytes() const;

 private:
  friend class FrameIndexer;
  // From frame `first` on (until the next stretch), the cycle and the turn.
  struct Stretch {
    std::uint32_t first = 0;
    int cycle = 0;
    std::optional<Side> turn;
  };
  // A pause this long or longer keeps its length in longPauses_.
  static constexpr std::uint16_t longPause = 0xffff;

  void add(int steps, int cycle, std::optional<Side> turn);
  bool beginsCycle(std::size_t stretch) const;
  std::size_t firstStretchAfter(std::size_t frame) const;
  std::size_t nextCycleOrTurn(std::size_t frame, bool cycle) const;
  std::size_t previousCycleOrTurn(std::size_t frame, bool cycle) const;

  std::vector<std::uint16_t> steps_;  // by frame: 0 a position, else the pause's steps
  std::vector<std::pair<std::uint32_t, int>> longPauses_;  // (frame, steps), in frame order
  std::vector<std::uint32_t> positions_;                   // the frame of each position
  std::vector<bool> ignored_;       // by key, from the first: it changed nothing
  std::vector<Stretch> stretches_;  // in frame order, the first at 0
  Outcome outcome_;
};

}  // namespace conquest
