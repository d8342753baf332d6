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

ReplaySeek::ReplaySeek(const std::vector<Key>& keys, const ReplayFrame& frame, MessageLog* log,
                       int maxCycles)
    : terminal_(keys, frame), game_(std::make_unique<Game>(terminal_, log)) {
  if (log != nullptr) log->watchOwners(game_->world);
  outcome_ = runGame(*game_, maxCycles);
}

}  // namespace conquest
