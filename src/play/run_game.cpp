#include "play/play.hpp"

namespace conquest {

Outcome runGame(Game& game, int maxCycles) {
  try {
    startUp(game);
    if (const std::optional<Side> winner = turnCycle(game, maxCycles)) {
      return Outcome{Ending::victory, winner};
    }
    return Outcome{Ending::cycleLimit, std::nullopt};
  } catch (const StopRequest& stop) {
    // The keys ran out or the window was closed: the run ends where the game waited.
    const Ending ending =
        stop.reason == StopReason::windowClosed ? Ending::windowClosed : Ending::keysExhausted;
    return Outcome{ending, std::nullopt};
  }
}

}  // namespace conquest
