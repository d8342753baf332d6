#include "session/headless_terminal.hpp"

namespace conquest {

std::optional<Key> HeadlessTerminal::nextKey() {
  if (next_ == keys_.size()) return std::nullopt;
  return keys_[next_++];
}

Key HeadlessTerminal::waitKey() {
  if (next_ == keys_.size()) throw StopRequest{StopReason::keysExhausted};
  return keys_[next_++];
}

}  // namespace conquest
