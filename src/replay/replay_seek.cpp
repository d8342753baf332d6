#include "replay/replay_seek.hpp"

namespace conquest {

Key ReplaySeek::StoppingTerminal::waitKey() {
  if (taken_ >= frame_.keys || taken_ >= keys_.size()) {
    throw StopRequest{StopReason::keysExhausted};
  }
  return keys_[taken_++];
}

void ReplaySeek::StoppingTerminal::pause(int steps) {
  // Pauses are counted as ReplayFrames counts them: those of some length, after the last key.
  if (frame_.pause == 0 || taken_ != frame_.keys || steps <= 0) return;
  if (++pauses_ == frame_.pause) throw StopRequest{StopReason::keysExhausted};
}

ReplaySeek::ReplaySeek(const std::vector<Key>& keys, const ReplayFrame& frame, Observer* observer,
                       int maxCycles)
    : terminal_(keys, frame), game_(std::make_unique<Game>(terminal_, observer)) {
  outcome_ = runGame(*game_, maxCycles);
}

}  // namespace conquest
