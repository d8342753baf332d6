#pragma once

#include <cstdint>

namespace conquest {

// The game's one random generator: a 32-bit linear congruential state.
struct RandomGenerator {
  std::uint32_t state = 0;

  // state = (134775813 * state + 1) mod 2^32; returns floor(state / 2) / 2^31, a fraction with 31
  // significant bits, exact in double precision. Callers take 1 + floor(n * u) in double.
  double nextFraction() { return static_cast<double>(nextNumerator()) / 2147483648.0; }
  // The next fraction's numerator: the fraction is nextNumerator() / 2^31.
  std::uint32_t nextNumerator() {
    state = 134775813u * state + 1u;
    return state >> 1;
  }
};

// a + floor(n * u) for the next fraction u: the game's die and draw formula.
inline float drawWhole(RandomGenerator& random, float a, int n) {
  const double u = random.nextFraction();
  return a + static_cast<float>(static_cast<int>(n * u));  // 0 <= n * u < n, no overflow
}

}  // namespace conquest
