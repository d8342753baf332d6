#include "robustness/checking_terminal.hpp"

#include "robustness/invariants.hpp"
#include "robustness/screen_reading.hpp"

namespace conquest::robustness {

bool askingMoveIn(const ScreenServices& screen) {
  // The question is asked on row 23 and stays on the screen until the accepted count redraws
  // the board; the echo of a typed line (255 characters at most) scrolls it up three rows at most.
  for (int row = 19; row <= 23; ++row) {
    if (rowText(screen.picture(), row).find("HOW MANY TO MOVE? ") != std::string::npos) return true;
  }
  return false;
}

void CheckingTerminal::countCall() {
  if (game_ == nullptr) return;
  if (game_->cyclesBegun != cyclesSeen_) {
    // Nothing changes owner between the start of a cycle and its first call here: the board is
    // drawn and the first turn prints its opening text before it waits or pauses.
    cyclesSeen_ = game_->cyclesBegun;
    callsSinceKey_ = 0;
    if (std::string fault = brokenInvariant(*game_, CheckPoint::cycleStart); !fault.empty()) {
      throw InvariantFailure{"at the start of cycle " + std::to_string(cyclesSeen_) + ": " + fault};
    }
  }
  if (++callsSinceKey_ > callsWithoutKey_) {
    throw InvariantFailure{"no key asked for in " + std::to_string(callsWithoutKey_) +
                           " terminal calls of cycle " + std::to_string(cyclesSeen_)};
  }
}

void CheckingTerminal::present(const Picture&) {
  ++presents_;
  countCall();
}

void CheckingTerminal::pause(int) {
  ++pauses_;
  countCall();
}

Key CheckingTerminal::waitKey() {
  countCall();
  return deliver();
}

Key CheckingTerminal::deliver() {
  if (game_ != nullptr) {
    std::string fault = brokenInvariant(*game_, CheckPoint::keyWait);
    // Only the move-in question lets the human's tally lag; the screen is read only then.
    if (!fault.empty() && askingMoveIn(game_->screen)) {
      fault = brokenInvariant(*game_, CheckPoint::moveInWait);
    }
    if (!fault.empty()) {
      throw InvariantFailure{"before key " + std::to_string(keys_.size() + 1) + " (cycle " +
                             std::to_string(game_->cyclesBegun) + "): " + fault};
    }
  }
  const Key key = chooseKey(*game_);
  keys_.push_back(key);
  if (observer_) observer_(key);
  callsSinceKey_ = 0;
  return key;
}

}  // namespace conquest::robustness
