#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "random/random.hpp"

namespace conquest::test {

// The dice the generator gives from its current state, computed here from the generator's own
// formula (1 + floor(6u)) without the battle code.
inline std::vector<int> diceFrom(RandomGenerator random, int count) {
  std::vector<int> dice;
  for (int i = 0; i < count; ++i) dice.push_back(1 + static_cast<int>(6.0 * random.nextFraction()));
  return dice;
}

// The first generator state whose next dice satisfy the predicate.
inline RandomGenerator stateWhere(int count,
                                  const std::function<bool(const std::vector<int>&)>& ok) {
  for (std::uint32_t state = 0; state < 50'000'000u; ++state) {
    RandomGenerator random{state};
    if (ok(diceFrom(random, count))) return random;
  }
  throw std::runtime_error("no generator state gives these dice");
}

// The first generator state whose next dice are exactly these (checked die by die, so a search
// for eight dice stays quick).
inline RandomGenerator stateRolling(const std::vector<int>& wanted) {
  for (std::uint32_t state = 0; state < 500'000'000u; ++state) {
    RandomGenerator random{state};
    std::size_t matched = 0;
    while (matched < wanted.size() &&
           1 + static_cast<int>(6.0 * random.nextFraction()) == wanted[matched]) {
      ++matched;
    }
    if (matched == wanted.size()) return RandomGenerator{state};
  }
  throw std::runtime_error("no generator state gives these dice");
}

}  // namespace conquest::test
