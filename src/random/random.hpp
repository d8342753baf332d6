#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace conquest {

// The game's one random generator: a 32-bit linear congruential state.
struct RandomGenerator {
  static constexpr std::uint32_t multiplier = 134775813u;
  static constexpr std::uint32_t increment = 1u;

  std::uint32_t state = 0;

  // state = (134775813 * state + 1) mod 2^32; returns floor(state / 2) / 2^31, a fraction with 31
  // significant bits, exact in double precision. Callers take 1 + floor(n * u) in double.
  double nextFraction() { return fractionOf(nextNumerator()); }
  // The next fraction's numerator: the fraction is nextNumerator() / 2^31.
  std::uint32_t nextNumerator() {
    state = multiplier * state + increment;
    return state >> 1;
  }
  // The next four numerators, as four calls of nextNumerator would give them. The state k steps
  // on is one multiply and one add from the present state (the step's constants taken k times),
  // so the four need not wait on one another.
  std::array<std::uint32_t, 4> nextFourNumerators() {
    const std::uint32_t from = state;
    std::array<std::uint32_t, 4> numerators{};
    for (std::size_t k = 0; k < 4; ++k) {
      numerators[k] = (stepsAhead[k].multiplier * from + stepsAhead[k].increment) >> 1;
    }
    state = stepsAhead[3].multiplier * from + stepsAhead[3].increment;
    return numerators;
  }

  static constexpr double fractionOf(std::uint32_t numerator) {
    return static_cast<double>(numerator) / 2147483648.0;
  }

  // A step taken k times is again a multiply and an add: state -> multiplier * state + increment,
  // mod 2^32.
  struct Step {
    std::uint32_t multiplier;
    std::uint32_t increment;
  };
  // The step taken 1, 2, ..., 8 times: stepsAhead[k - 1] takes the present state k states on.
  static constexpr std::array<Step, 8> stepsAhead = [] {
    std::array<Step, 8> steps{};
    Step step{multiplier, increment};
    for (Step& ahead : steps) {
      ahead = step;
      step = {static_cast<std::uint32_t>(multiplier * step.multiplier),
              static_cast<std::uint32_t>(multiplier * step.increment + increment)};
    }
    return steps;
  }();

  // The state `steps` states on from `from`, for 0 <= steps < 4096: the state that many calls of
  // nextNumerator leave.
  static constexpr std::uint32_t stateAfter(std::uint32_t from, unsigned steps);
};

namespace randomDetail {

// One step after another: state -> after(step(state)).
constexpr RandomGenerator::Step then(RandomGenerator::Step step, RandomGenerator::Step after) {
  return {static_cast<std::uint32_t>(after.multiplier * step.multiplier),
          static_cast<std::uint32_t>(after.multiplier * step.increment + after.increment)};
}

struct Jumps {
  std::array<RandomGenerator::Step, 64> units;       // the step taken 0..63 times
  std::array<RandomGenerator::Step, 64> sixtyFours;  // the step taken 0, 64, ..., 4032 times
};

inline constexpr Jumps jumps = [] {
  Jumps tables{};
  RandomGenerator::Step step{1, 0};
  for (RandomGenerator::Step& unit : tables.units) {
    unit = step;
    step = then(step, {RandomGenerator::multiplier, RandomGenerator::increment});
  }
  const RandomGenerator::Step sixtyFour = step;  // the step taken 64 times
  step = {1, 0};
  for (RandomGenerator::Step& ahead : tables.sixtyFours) {
    ahead = step;
    step = then(step, sixtyFour);
  }
  return tables;
}();

}  // namespace randomDetail

// steps = 64 q + r is the step taken r times and then 64 q times: two multiplies and adds from two
// tables of 64 steps each.
constexpr std::uint32_t RandomGenerator::stateAfter(std::uint32_t from, unsigned steps) {
  const Step& units = randomDetail::jumps.units[steps % 64];
  const Step& sixtyFours = randomDetail::jumps.sixtyFours[(steps / 64) % 64];
  const std::uint32_t part = units.multiplier * from + units.increment;
  return sixtyFours.multiplier * part + sixtyFours.increment;
}

// a + floor(n * u) for the fraction u of `numerator`: the game's die and draw formula.
inline float drawWholeOf(std::uint32_t numerator, float a, int n) {
  const double u = RandomGenerator::fractionOf(numerator);
  return a + static_cast<float>(static_cast<int>(n * u));  // 0 <= n * u < n, no overflow
}

// A die, 1 + floor(6 * u), for the fraction u of `numerator`: the same as drawWholeOf(numerator,
// 1, 6). 6 * u is 6 * numerator / 2^31 exactly, so its floor is the integer quotient, taken without
// going through double precision.
inline float dieOf(std::uint32_t numerator) {
  return static_cast<float>(1 + static_cast<int>((std::uint64_t{6} * numerator) >> 31));
}

// a + floor(n * u) for the next fraction u.
inline float drawWhole(RandomGenerator& random, float a, int n) {
  return drawWholeOf(random.nextNumerator(), a, n);
}

}  // namespace conquest
