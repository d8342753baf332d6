#pragma once

#include <deque>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "screen/terminal.hpp"

namespace conquest::test {

// A terminal for tests: keys come from a queue filled by the test; when it is empty the game's
// next wait for a key stops the run, as a headless run does when its keys run out.
class ScriptedTerminal : public Terminal {
 public:
  ScriptedTerminal() = default;
  explicit ScriptedTerminal(std::string_view text) { type(text); }

  // Queues every character of the text; '\n' is Enter.
  void type(std::string_view text) {
    for (char c : text) keys_.push_back(c == '\n' ? Key::character(13) : Key::character(c));
  }
  void press(Key key) { keys_.push_back(key); }
  std::size_t keysLeft() const { return keys_.size(); }

  void present(const Picture&) override { ++presents; }
  Key waitKey() override {
    if (keys_.empty()) throw StopRequest{StopReason::keysExhausted};
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void pause(int steps) override { pausedSteps += steps; }

  long long pausedSteps = 0;
  long long presents = 0;

 private:
  std::deque<Key> keys_;
};

}  // namespace conquest::test
