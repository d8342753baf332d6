#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "screen/terminal.hpp"

namespace conquest {

// The terminal of a run without a window: keys come from a parsed key script, nothing is shown
// and pauses take no time (the screen services count their steps). When the game waits for a key
// and the script has none left, the run stops.
class HeadlessTerminal : public Terminal {
 public:
  explicit HeadlessTerminal(std::vector<Key> keys) : keys_(std::move(keys)) {}

  void present(const Picture&) override {}
  Key waitKey() override;
  void pause(int) override {}
  void presentThenPause(const Picture&, int) override {}

  std::size_t keysLeft() const { return keys_.size() - next_; }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

}  // namespace conquest
