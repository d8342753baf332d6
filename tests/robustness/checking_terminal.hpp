#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "play/play.hpp"
#include "screen/terminal.hpp"

namespace conquest::robustness {

// Thrown by a CheckingTerminal when the game breaks a rule; it ends the run where it happened.
struct InvariantFailure {
  std::string what;
};

// How much a game may do between two keys: terminal calls (presents, pauses and polls that find
// no key) since the last key or the start of the last cycle. A computer turn makes a few hundred
// at most; a loop that never asks for a key makes them without end.
inline constexpr long long defaultCallsWithoutKey = 200000;

// A terminal that checks the game at every call: at the first call of each turn cycle the tallies
// against a recount, and whenever the game asks for a key every invariant of the state; it
// also bounds the work done without a key. The keys come from the subclass; every key handed
// over is recorded so that a failing run can be replayed from a key script.
class CheckingTerminal : public Terminal {
 public:
  explicit CheckingTerminal(long long callsWithoutKey = defaultCallsWithoutKey)
      : callsWithoutKey_(callsWithoutKey) {}

  // The game to watch; it must outlive the run.
  void watch(const Game& game) { game_ = &game; }
  // Called with every key as it is handed over (to trace a game that never returns).
  void observeKeys(std::function<void(Key)> observer) { observer_ = std::move(observer); }

  void present(const Picture& picture) override;
  Key waitKey() override;
  void pause(int steps) override;

  const std::vector<Key>& keys() const { return keys_; }
  long long presents() const { return presents_; }
  long long pauses() const { return pauses_; }

 protected:
  // The next key for the game, which is waiting for one; may throw StopRequest to end the run.
  virtual Key chooseKey(const Game& game) = 0;

 private:
  void countCall();
  Key deliver();

  const Game* game_ = nullptr;
  long long callsWithoutKey_;
  long long callsSinceKey_ = 0;
  int cyclesSeen_ = 0;
  std::vector<Key> keys_;
  std::function<void(Key)> observer_;
  long long presents_ = 0;
  long long pauses_ = 0;
};

// Whether the human is being asked how many armies move into a country just conquered: the one
// key wait at which the human's tally lags one country behind the world table.
bool askingMoveIn(const ScreenServices& screen);

}  // namespace conquest::robustness

namespace conquest::robustness {

// Plays a fixed list of keys, as a headless run does: a poll finds no key once they have run out
// and the next wait stops the run.
class ResumeTerminal : public CheckingTerminal {
 public:
  explicit ResumeTerminal(std::vector<Key> keys, long long callsWithoutKey = defaultCallsWithoutKey)
      : CheckingTerminal(callsWithoutKey), script_(std::move(keys)) {}

 protected:
  Key chooseKey(const Game&) override {
    if (next_ == script_.size()) throw StopRequest{StopReason::keysExhausted};
    return script_[next_++];
  }

 private:
  std::vector<Key> script_;
  std::size_t next_ = 0;
};

}  // namespace conquest::robustness
