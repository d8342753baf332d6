#include "replay/replay_frames.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "screen/picture.hpp"
#include "screen/terminal.hpp"

namespace conquest {

// Hands the script's keys to the game, hears where the game is (the cycle under way and whose
// turn it is), and notes a frame at every key wait and every pause, and whether the key before
// each wait changed anything.
class FrameIndexer final : public Terminal, public Observer {
 public:
  FrameIndexer(const std::vector<Key>& keys, ReplayFrames& frames) : keys_(keys), frames_(frames) {}

  // The game shows its one picture before every key wait; its version grows with every change.
  void present(const Picture& picture) override { picture_ = &picture; }
  Key waitKey() override {
    notePosition();
    const std::uint64_t version = picture_ != nullptr ? picture_->version() : 0;
    if (taken_ > 0) frames_.ignored_.push_back(!paused_ && version == versionAtLastKey_);
    if (taken_ == keys_.size()) throw StopRequest{StopReason::keysExhausted};
    paused_ = false;
    versionAtLastKey_ = version;
    return keys_[taken_++];
  }
  void pause(int steps) override {
    if (steps <= 0) return;
    frames_.add(steps, cycle_, turn_);
    paused_ = true;
  }
  void notePosition() {
    frames_.positions_.push_back(static_cast<std::uint32_t>(frames_.steps_.size()));
    frames_.add(0, cycle_, turn_);
  }
  // The game ended by itself after the last key: that key was taken.
  void ended() {
    if (taken_ > frames_.ignored_.size()) frames_.ignored_.push_back(false);
  }

  void cycleBegins(int cycle) override {
    cycle_ = cycle;
    turn_.reset();  // until the cycle's first turn begins (a won game's end has none)
  }
  void turnBegins(Side side) override { turn_ = side; }

 private:
  const std::vector<Key>& keys_;
  ReplayFrames& frames_;
  std::size_t taken_ = 0;
  int cycle_ = 0;
  std::optional<Side> turn_;
  const Picture* picture_ = nullptr;
  std::uint64_t versionAtLastKey_ = 0;
  bool paused_ = false;  // since the last key
};

ReplayFrames::ReplayFrames(const std::vector<Key>& keys, int maxCycles) {
  // Every key taken is a position, and there is one more; pauses come on top.
  positions_.reserve(keys.size() + 1);
  steps_.reserve(keys.size() + 1);
  FrameIndexer terminal(keys, *this);
  {
    const auto game = std::make_unique<Game>(terminal, &terminal);  // large: not on the stack
    outcome_ = runGame(*game, maxCycles);
  }
  // A game that ended by itself (a victory, the cycle limit) waits for no more keys: its end is
  // the last position.
  if (outcome_.ending != Ending::keysExhausted) {
    terminal.notePosition();
    terminal.ended();
  }
  steps_.shrink_to_fit();
  positions_.shrink_to_fit();
}

void ReplayFrames::add(int steps, int cycle, std::optional<Side> turn) {
  if (steps_.size() >= UINT32_MAX) throw std::length_error("too many replay frames");
  const auto frame = static_cast<std::uint32_t>(steps_.size());
  if (steps >= longPause) {
    longPauses_.emplace_back(frame, steps);
    steps_.push_back(longPause);
  } else {
    steps_.push_back(static_cast<std::uint16_t>(steps));
  }
  if (stretches_.empty() || stretches_.back().cycle != cycle || stretches_.back().turn != turn) {
    stretches_.push_back({frame, cycle, turn});
  }
}

// A frame as the run noted it: its keys are the positions before it (a position's own number),
// its pause the frames since the last position (from the start, counting from 1).
ReplayFrame ReplayFrames::operator[](std::size_t frame) const {
  ReplayFrame shown;
  const auto before = std::lower_bound(positions_.begin(), positions_.end(), frame);
  shown.keys = static_cast<std::size_t>(before - positions_.begin());
  if (steps_[frame] != 0) {
    shown.pause = before == positions_.begin() ? frame + 1 : frame - *(before - 1);
    shown.steps = steps_[frame];
    if (steps_[frame] == longPause) {
      shown.steps =
          std::lower_bound(longPauses_.begin(), longPauses_.end(),
                           std::pair<std::uint32_t, int>(static_cast<std::uint32_t>(frame), 0))
              ->second;
    }
  }
  const auto stretch =
      std::upper_bound(stretches_.begin(), stretches_.end(), frame,
                       [](std::size_t f, const Stretch& s) { return f < s.first; }) -
      1;
  shown.cycle = stretch->cycle;
  shown.turn = stretch->turn;
  return shown;
}

bool ReplayFrames::beginsCycle(std::size_t stretch) const {
  return stretch == 0 || stretches_[stretch].cycle != stretches_[stretch - 1].cycle;
}

std::size_t ReplayFrames::nextPosition(std::size_t frame) const {
  const auto next = std::upper_bound(positions_.begin(), positions_.end(), frame);
  return next == positions_.end() ? last() : *next;
}
std::size_t ReplayFrames::previousPosition(std::size_t frame) const {
  const auto at = std::lower_bound(positions_.begin(), positions_.end(), frame);
  return at == positions_.begin() ? 0 : *(at - 1);
}

// A turn begins with each stretch (the cycle or the turn changed), a cycle with each stretch whose
// cycle is another than the one before.
std::size_t ReplayFrames::nextTurn(std::size_t frame) const {
  return nextCycleOrTurn(frame, false);
}
std::size_t ReplayFrames::nextCycle(std::size_t frame) const {
  return nextCycleOrTurn(frame, true);
}
std::size_t ReplayFrames::previousTurn(std::size_t frame) const {
  return previousCycleOrTurn(frame, false);
}
std::size_t ReplayFrames::previousCycle(std::size_t frame) const {
  return previousCycleOrTurn(frame, true);
}

std::size_t ReplayFrames::nextCycleOrTurn(std::size_t frame, bool cycle) const {
  for (std::size_t s = firstStretchAfter(frame); s < stretches_.size(); ++s) {
    if (!cycle || beginsCycle(s)) return stretches_[s].first;
  }
  return last();
}

std::size_t ReplayFrames::previousCycleOrTurn(std::size_t frame, bool cycle) const {
  // The stretches that begin before `frame`.
  for (std::size_t s = firstStretchAfter(frame == 0 ? 0 : frame - 1); s-- > 0;) {
    if (!cycle || beginsCycle(s)) return stretches_[s].first;
  }
  return 0;
}

// The first stretch that begins after `frame`.
std::size_t ReplayFrames::firstStretchAfter(std::size_t frame) const {
  return static_cast<std::size_t>(
      std::upper_bound(stretches_.begin(), stretches_.end(), frame,
                       [](std::size_t f, const Stretch& s) { return f < s.first; }) -
      stretches_.begin());
}

std::size_t ReplayFrames::bytes() const {
  return steps_.capacity() * sizeof steps_[0] + positions_.capacity() * sizeof positions_[0] +
         longPauses_.capacity() * sizeof longPauses_[0] +
         stretches_.capacity() * sizeof stretches_[0];
}

}  // namespace conquest
