#pragma once

#include <functional>
#include <optional>

#include "screen/terminal.hpp"

namespace conquest {

// A terminal that tells `watch` of every key the game takes from the terminal it wraps, and
// passes everything else through unchanged.
class KeyWatcher final : public Terminal {
 public:
  explicit KeyWatcher(Terminal& inner) : inner_(inner) {}
  void watch(std::function<void(Key)> watch) { watch_ = std::move(watch); }

  void present(const Picture& picture) override { inner_.present(picture); }
  Key waitKey() override {
    const Key key = inner_.waitKey();
    if (watch_) watch_(key);
    return key;
  }
  void pause(int steps) override { inner_.pause(steps); }
  void presentThenPause(const Picture& picture, int steps) override {
    inner_.presentThenPause(picture, steps);
  }

 private:
  Terminal& inner_;
  std::function<void(Key)> watch_;
};

}  // namespace conquest
