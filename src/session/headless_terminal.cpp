/*
 * Serves keys_ front to back; once next_ reaches the end, each further call throws.
 */
#include "session/headless_terminal.hpp"

namespace conquest {

Key HeadlessTerminal::waitKey() {
  if (next_ == keys_.size()) throw StopRequest{StopReason::keysExhausted};
  return keys_[next_++];
}

}  // namespace conquest
