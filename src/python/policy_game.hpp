#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "play/play.hpp"

namespace conquest {

// How a game of the advisor's default policy ended: the winner (none at the cycle limit), the
// cycles begun, and the keys it typed when they were asked for.
struct PolicyGame {
  std::int64_t seed = 0;
  Ending ending = Ending::keysExhausted;
  std::optional<Side> winner;
  int cycles = 0;
  std::string keys;
};

// Plays the fast game of `seed` with the game's own dice, the human played by the advisor's
// default policy (docs/advisor.md) answering each question as a player would type it, the
// computer powers by their rules: the native program given the keys typed plays the same game.
// A policy that answered more than a limit of questions without ending the game stops it, with
// the ending keysExhausted.
PolicyGame playDefaultPolicy(std::int64_t seed, int maxCycles, bool keepKeys);

// The games of seeds first .. stop - 1 on `threads` threads (0: one a core), in seed order.
std::vector<PolicyGame> playDefaultPolicy(std::int64_t first, std::int64_t stop, int maxCycles,
                                          int threads);

}  // namespace conquest
