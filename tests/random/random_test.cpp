// The game's 32-bit generator: its sequence from a seed, four steps at once, and a die from a
// numerator.
#include "random/random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "random/dice.hpp"

namespace conquest {
namespace {

TEST(RandomFractions, FollowTheSeed) {
  RandomGenerator zero;
  zero.state = 0;
  EXPECT_EQ(zero.nextFraction(), 0.0);
  EXPECT_EQ(zero.nextFraction(), 67387907.0 / 2147483648.0);
  EXPECT_EQ(zero.nextFraction(), 1849087503.0 / 2147483648.0);

  // The seed 1 is the state 1065353216, the bits of 1.0.
  RandomGenerator one{1065353216u};
  EXPECT_EQ(one.nextFraction(), 0.240234375);

  RandomGenerator dice;
  EXPECT_EQ(drawWhole(dice, 1, 6), 1.0f);
  EXPECT_EQ(drawWhole(dice, 1, 6), 1.0f);
  EXPECT_EQ(drawWhole(dice, 1, 6), 6.0f);
}

// Four states at once are the next four of the sequence, and the generator ends where four single
// steps leave it: from states that wrap, from 0, and from a spread of others.
TEST(RandomFractions, FourAtOnceFollowTheSameSequence) {
  for (std::uint64_t start = 0; start < 0x100000000u; start += 999983) {
    for (const std::uint32_t from : {static_cast<std::uint32_t>(start), 0xFFFFFFFFu, 1u}) {
      RandomGenerator single{from};
      RandomGenerator four{from};
      for (int round = 0; round < 3; ++round) {
        const std::array<std::uint32_t, 4> drawn = four.nextFourNumerators();
        for (const std::uint32_t numerator : drawn) ASSERT_EQ(numerator, single.nextNumerator());
        ASSERT_EQ(four.state, single.state);
      }
    }
  }
}

// A die from its numerator by integers is the game's formula in double precision: at every
// numerator where the die changes, its neighbours, the ends and a spread of others.
TEST(RandomFractions, DieByIntegersIsTheDrawOfOneToSix) {
  std::vector<std::uint32_t> numerators = {0, 1, 0x7FFFFFFEu, 0x7FFFFFFFu};
  for (std::uint64_t face = 1; face < 6; ++face) {
    const auto edge = static_cast<std::uint32_t>((face * 0x80000000u + 5) / 6);
    for (const std::uint32_t near : {edge - 2, edge - 1, edge, edge + 1, edge + 2}) {
      numerators.push_back(near);
    }
  }
  for (std::uint32_t numerator = 0; numerator < 0x80000000u - 7919; numerator += 7919) {
    numerators.push_back(numerator);
  }
  for (const std::uint32_t numerator : numerators) {
    ASSERT_EQ(dieOf(numerator), drawWholeOf(numerator, 1, 6)) << numerator;
  }
}

}  // namespace
}  // namespace conquest
