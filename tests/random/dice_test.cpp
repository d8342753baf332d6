#include "random/dice.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace conquest {
namespace {

// The state one step back. The step's multiplier is odd, so it has an inverse mod 2^32: an odd
// number is its own inverse in the low 3 bits, and each Newton step doubles the bits that are
// right (3, 6, 12, 24, 48).
std::uint32_t stepBack(std::uint32_t state) {
  std::uint32_t inverse = RandomGenerator::multiplier;
  for (int round = 0; round < 4; ++round) inverse *= 2u - RandomGenerator::multiplier * inverse;
  return inverse * (state - RandomGenerator::increment);
}

// Starting states: the ends, and states whose die at each of the first 16 places (every lane of
// two eight-dice rounds, which the counts below also take as a four and as the last one to three)
// has a numerator at a face's edge, just below it, or at an end, with either low bit of the state.
std::vector<std::uint32_t> startingStates() {
  std::vector<std::uint32_t> numerators = {0, 1, 0x7FFFFFFEu, 0x7FFFFFFFu};
  for (std::uint64_t face = 1; face < 6; ++face) {
    const auto edge = static_cast<std::uint32_t>((face * 0x80000000u + 5) / 6);
    numerators.push_back(edge - 1);
    numerators.push_back(edge);
  }
  std::vector<std::uint32_t> states = {0, 1, 0xFFFFFFFFu, 0x80000000u, 12345};
  for (const std::uint32_t numerator : numerators) {
    for (const std::uint32_t lowBit : {0u, 1u}) {
      std::uint32_t state = 2 * numerator + lowBit;  // the state of the die at place 0
      for (int place = 0; place < 16; ++place) {
        state = stepBack(state);
        states.push_back(state);  // its die at `place` has this numerator
      }
    }
  }
  return states;
}

// Registers against the plain four at a time: the same dice in the same places, nothing written
// past the count, and the same state after, for every way a count splits into rounds of eight, a
// four and the last one to three, up to the full table.
TEST(RollDice, RegistersRollTheDiceOfThePlainPath) {
  std::vector<std::size_t> counts = {255, 1493, 1494, 1495, 1496, 1497, 1498, 1499, 1500};
  for (std::size_t count = 0; count <= 33; ++count) counts.push_back(count);
  for (const std::uint32_t from : startingStates()) {
    for (const std::size_t count : counts) {
      std::array<float, 1501> fast{};
      std::array<float, 1501> plain{};
      fast.fill(-1);
      plain.fill(-1);
      RandomGenerator fastRandom{from};
      RandomGenerator plainRandom{from};
      rollDiceInto(std::span<float>(fast).first(count), fastRandom);
      rollDiceEachInto(std::span<float>(plain).first(count), plainRandom);
      ASSERT_EQ(fast, plain) << "state " << from << ", " << count << " dice";
      ASSERT_EQ(fastRandom.state, plainRandom.state)
          << "state " << from << ", " << count << " dice";
    }
  }
}

// The plain path is one die after another: dieOf each next numerator, across a round's seam.
TEST(RollDice, PlainPathRollsOneDieAfterAnother) {
  for (const std::uint32_t from : {0u, 0xFFFFFFFFu, 987654321u}) {
    std::array<float, 11> dice{};
    RandomGenerator random{from};
    RandomGenerator single{from};
    rollDiceEachInto(dice, random);
    for (const float die : dice) ASSERT_EQ(die, dieOf(single.nextNumerator()));
    EXPECT_EQ(random.state, single.state);
  }
}

}  // namespace
}  // namespace conquest

namespace conquest {
namespace {

// The jump lands where that many draws one after another land, for every count it takes.
TEST(StateAfter, IsThatManyDrawsOn) {
  for (const std::uint32_t from : {0u, 1u, 0xFFFFFFFFu, 987654321u}) {
    RandomGenerator random{from};
    for (unsigned steps = 0; steps < 4096; ++steps) {
      ASSERT_EQ(RandomGenerator::stateAfter(from, steps), random.state) << from << " " << steps;
      random.nextNumerator();
    }
  }
}

// Registers against the plain pairs: the same wins for every count that splits into rounds of four
// and a part round, from states whose dice sit on each face's edges, the attacker's and the
// defender's starting apart or from the same state.
TEST(AttackerWins, RegistersCountThePairsOfThePlainPath) {
  std::vector<int> counts = {-1, 255, 1497, 1498, 1499, 1500};
  for (int count = 0; count <= 17; ++count) counts.push_back(count);
  const std::vector<std::uint32_t> states = startingStates();
  for (std::size_t i = 0; i < states.size(); ++i) {
    for (const std::uint32_t defender : {states[i], states[(i * 7 + 3) % states.size()]}) {
      for (const int count : counts) {
        ASSERT_EQ(attackerWins(states[i], defender, count),
                  attackerWinsEach(states[i], defender, count))
            << "states " << states[i] << " and " << defender << ", " << count << " pairs";
      }
    }
  }
}

}  // namespace
}  // namespace conquest
