#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "advisor/position.hpp"

namespace conquest::advisor {

// A question the default policy answered in a game of its own.
struct AskedQuestion {
  std::size_t keysBefore = 0;  // the keys typed before it was asked
  Question question = Question::placement;
  int cycle = 0;
};

// A whole fast game from `seed`'s opening with the human played by the default policy and the
// game's own generator throughout: its keys, every question of the human's turn it was asked,
// and how it ended (with the playouts' rule: once the human owns nothing the game is lost).
struct PolicyGame {
  std::vector<Key> keys;
  std::vector<AskedQuestion> questions;
  bool won = false;
  int cycles = 0;  // the turn cycles begun when it ended
};

// Plays it to a winner, the human's loss or `maxCycles` cycles.
PolicyGame playPolicyGame(std::int64_t seed, int maxCycles);
// The same from the opening that `opening` types (the seed, the speed and the tally's key).
PolicyGame playPolicyGame(std::span<const Key> opening, int maxCycles);

}  // namespace conquest::advisor
