#include "replay/replay_frames.hpp"

#include <algorithm>
#include <memory>

#include "screen/picture.hpp"
#include "screen/terminal.hpp"

namespace conquest {

namespace {

// Hears where the game is: the cycle under way and whose turn it is.
class Whereabouts final : public Observer {
 public:
  void cycleBegins(int cycle) override {
    cycle_ = cycle;
    turn_.reset();  // until the cycle's first turn begins (a won game's end has none)
  }
  void turnBegins(Side side) override { turn_ = side; }
  int cycle() const { return cycle_; }
  std::optional<Side> turn() const { return turn_; }

 private:
  int cycle_ = 0;
  std::optional<Side> turn_;
};

// Hands the script's keys to the game and notes a frame at every key wait and every pause, and
// whether the key before each wait changed anything.
class IndexingTerminal final : public Terminal {
 public:
  IndexingTerminal(const std::vector<Key>& keys, const Whereabouts& where,
                   std::vector<ReplayFrame>& frames, std::vector<std::size_t>& positions,
                   std::vector<bool>& ignored)
      : keys_(keys), where_(where), frames_(frames), positions_(positions), ignored_(ignored) {}

  // The game shows its one picture before every key wait; its version grows with every change.
  void present(const Picture& picture) override { picture_ = &picture; }
  Key waitKey() override {
    notePosition();
    const std::uint64_t version = picture_ != nullptr ? picture_->version() : 0;
    if (taken_ > 0) ignored_.push_back(pauses_ == 0 && version == versionAtLastKey_);
    if (taken_ == keys_.size()) throw StopRequest{StopReason::keysExhausted};
    pauses_ = 0;
    versionAtLastKey_ = version;
    return keys_[taken_++];
  }
  void pause(int steps) override {
    if (steps > 0) frames_.push_back({taken_, ++pauses_, steps, where_.cycle(), where_.turn()});
  }
  void notePosition() {
    positions_.push_back(frames_.size());
    frames_.push_back({taken_, 0, 0, where_.cycle(), where_.turn()});
  }
  // The game ended by itself after the last key: that key was taken.
  void ended() {
    if (taken_ > ignored_.size()) ignored_.push_back(false);
  }

 private:
  const std::vector<Key>& keys_;
  const Whereabouts& where_;
  std::vector<ReplayFrame>& frames_;
  std::vector<std::size_t>& positions_;
  std::vector<bool>& ignored_;
  const Picture* picture_ = nullptr;
  std::uint64_t versionAtLastKey_ = 0;
  std::size_t taken_ = 0;
  std::size_t pauses_ = 0;
};

}  // namespace

ReplayFrames::ReplayFrames(const std::vector<Key>& keys, int maxCycles) {
  Whereabouts where;
  IndexingTerminal terminal(keys, where, frames_, positions_, ignored_);
  {
    const auto game = std::make_unique<Game>(terminal, &where);  // large: not on the stack
    outcome_ = runGame(*game, maxCycles);
  }
  // A game that ended by itself (a victory, the cycle limit) waits for no more keys: its end is
  // the last position.
  if (outcome_.ending != Ending::keysExhausted) {
    terminal.notePosition();
    terminal.ended();
  }
}

bool ReplayFrames::beginsTurn(std::size_t frame) const {
  return frame == 0 || frames_[frame].turn != frames_[frame - 1].turn || beginsCycle(frame);
}

bool ReplayFrames::beginsCycle(std::size_t frame) const {
  return frame == 0 || frames_[frame].cycle != frames_[frame - 1].cycle;
}

template <typename Begins>
std::size_t ReplayFrames::next(std::size_t frame, Begins begins) const {
  for (std::size_t at = frame + 1; at < frames_.size(); ++at) {
    if (begins(at)) return at;
  }
  return last();
}

template <typename Begins>
std::size_t ReplayFrames::previous(std::size_t frame, Begins begins) const {
  for (std::size_t at = std::min(frame, frames_.size()); at-- > 0;) {
    if (begins(at)) return at;
  }
  return 0;
}

std::size_t ReplayFrames::nextPosition(std::size_t frame) const {
  return next(frame, [&](std::size_t at) { return frames_[at].isPosition(); });
}
std::size_t ReplayFrames::nextTurn(std::size_t frame) const {
  return next(frame, [&](std::size_t at) { return beginsTurn(at); });
}
std::size_t ReplayFrames::nextCycle(std::size_t frame) const {
  return next(frame, [&](std::size_t at) { return beginsCycle(at); });
}
std::size_t ReplayFrames::previousPosition(std::size_t frame) const {
  return previous(frame, [&](std::size_t at) { return frames_[at].isPosition(); });
}
std::size_t ReplayFrames::previousTurn(std::size_t frame) const {
  return previous(frame, [&](std::size_t at) { return beginsTurn(at); });
}
std::size_t ReplayFrames::previousCycle(std::size_t frame) const {
  return previous(frame, [&](std::size_t at) { return beginsCycle(at); });
}

}  // namespace conquest
