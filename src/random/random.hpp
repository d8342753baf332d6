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

// The next `count` dice, 1 + floor(6u) for each next fraction u in turn, into out[0..count).
// Exactly drawWhole(random, 1, 6) one after another; but four states are stepped at once from
// the one before them (state k ahead is a^k * state + (a^(k-1) + ... + a + 1), modulo 2^32), so
// the multiplications do not wait on each other.
inline void rollDice(RandomGenerator& random, float* out, int count) {
  constexpr std::uint32_t a = 134775813u;
  constexpr std::uint32_t a2 = a * a, a3 = a2 * a, a4 = a3 * a;
  constexpr std::uint32_t c2 = a + 1u, c3 = a2 + a + 1u, c4 = a3 + a2 + a + 1u;
  auto die = [](std::uint32_t state) {
    const std::uint64_t product = std::uint64_t{6} * (state >> 1);
    return 1.0f + static_cast<float>(static_cast<int>(product >> 31));
  };
  std::uint32_t state = random.state;
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    out[k] = die(a * state + 1u);
    out[k + 1] = die(a2 * state + c2);
    out[k + 2] = die(a3 * state + c3);
    state = a4 * state + c4;
    out[k + 3] = die(state);
  }
  for (; k < count; ++k) {
    state = a * state + 1u;
    out[k] = die(state);
  }
  random.state = state;
}

// a + floor(n * u) for the next fraction u: the game's die and draw formula.
inline float drawWhole(RandomGenerator& random, float a, int n) {
  // For 0 <= n <= 2^21, n * u = n * m / 2^31 is exact in double precision, so its floor is the
  // integer quotient: the same number without converting.
  if (n >= 0 && n <= (1 << 21)) {
    const std::uint64_t product = static_cast<std::uint64_t>(n) * random.nextNumerator();
    return a + static_cast<float>(static_cast<int>(product >> 31));
  }
  const double u = random.nextFraction();
  return a + static_cast<float>(static_cast<int>(n * u));  // 0 <= n * u < n, no overflow
}

}  // namespace conquest
