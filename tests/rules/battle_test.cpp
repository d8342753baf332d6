/*
 * These tests pin down the arithmetic of a battle exchange by comparing the armies left on both
 * sides, and most also compare the generator's state, so an exchange that drew one die too many or
 * too few fails even when its losses are right. Small cases start from a generator state picked to
 * roll given dice. Large and odd counts are instead checked against a plain pair-by-pair model
 * kept here, or by totals that hold whatever the dice show. In each of the generator checks the
 * expected state is worked out on a copy, because the exchange advances the generator it is given.
 */
#include "rules/battle.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "rules/forced_dice.hpp"

namespace conquest {
namespace {

using test::diceFrom;
using test::stateRolling;
using test::stateWhere;

// Takes the generator by value, so the caller's own stays where it was and can still be handed to
// the exchange.
RandomGenerator advanced(RandomGenerator random, int fractions) {
  for (int i = 0; i < fractions; ++i) random.nextFraction();
  return random;
}

struct ExchangeCase {
  const char* name;
  float attacker;
  float defender;
  std::vector<int> attackerDice;  // in the order drawn; their count is the dice rolled
  std::vector<int> defenderDice;
  float attackerAfter;
  float defenderAfter;
};

class Exchange : public testing::TestWithParam<ExchangeCase> {};

TEST_P(Exchange, PairsTheDiceInTheOrderRolledWithTiesToTheDefender) {
  const ExchangeCase& c = GetParam();
  // The attacker's dice are drawn before the defender's from one shared sequence, so the forced
  // dice are joined in that order.
  std::vector<int> dice = c.attackerDice;
  dice.insert(dice.end(), c.defenderDice.begin(), c.defenderDice.end());
  RandomGenerator random = stateRolling(dice);
  const RandomGenerator expectedAfter = advanced(random, static_cast<int>(dice.size()));

  BattleState battle;
  battle.attackerArmies = c.attacker;
  battle.defenderArmies = c.defender;
  battleExchange(battle, random);

  EXPECT_EQ(battle.attackerArmies, c.attackerAfter);
  EXPECT_EQ(battle.defenderArmies, c.defenderAfter);
  EXPECT_EQ(random.state, expectedAfter.state) << "one fraction per die rolled, no more";
}

// In the first case 5 meets 5 and the tie costs the attacker one, then 2 beats 1 and costs the
// defender one, so 3 against 2 becomes 2 against 1 and the 6 meets nothing. A side with no dice
// does not stop the other from rolling: 0 against 4 still uses four fractions. In the fraction
// case 2.5 rolls two dice and 1.5 rolls one; the 6 beats the 2, leaving 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Exchange,
    testing::Values(
        ExchangeCase{"TieThenWinThirdDieUnmatched", 3, 2, {5, 2, 6}, {5, 1}, 2, 1},
        ExchangeCase{"OneAgainstOneAttackerWins", 1, 1, {4}, {3}, 1, 0},
        ExchangeCase{"OneAgainstOneTieLoses", 1, 1, {3}, {3}, 0, 1},
        // Unsorted: the attacker's high die meets the defender's high die, the low the low.
        ExchangeCase{"NoSorting", 2, 2, {6, 1}, {5, 2}, 1, 1},
        ExchangeCase{"AllDiceEqualAttackerLosesEveryPair", 3, 3, {2, 2, 2}, {2, 2, 2}, 0, 3},
        ExchangeCase{"ThreeAgainstFiveDefenderKeepsTwo", 3, 5, {6, 6, 6}, {1, 1, 1, 1, 1}, 3, 2},
        ExchangeCase{"AttackerZeroRollsNothing", 0, 4, {}, {3, 4, 5, 6}, 0, 4},
        ExchangeCase{"DefenderZeroRollsNothing", 5, 0, {1, 2, 3, 4, 5}, {}, 5, 0},
        ExchangeCase{"NegativeAttackerRollsNothing", -2, 3, {}, {1, 2, 3}, -2, 3},
        ExchangeCase{
            "FractionsRollWholeDiceAndKeepTheFraction", 2.5f, 1.5f, {6, 1}, {2}, 2.5f, 0.5f},
        ExchangeCase{"CountBelowOneChangesNothing", 0.5f, 3, {}, {6, 6, 6}, 0.5f, 3}),
    [](const testing::TestParamInfo<ExchangeCase>& info) { return std::string(info.param.name); });

TEST(Exchange, TenAgainstTwoComparesOnlyTheFirstTwoAttackerDice) {
  // Ten attacker dice then two defender dice; the first pair goes to the attacker, the second to
  // the defender, and the third attacker die would beat both defender dice.
  RandomGenerator random = stateWhere(12, [](const std::vector<int>& d) {
    // Indices 0 to 9 are the attacker's dice, 10 and 11 the defender's. Dice chosen this way tell
    // the two rules apart: paired as rolled, each side loses one, while pairing highest with
    // highest would cost the defender both armies.
    return d[0] > d[10] && d[1] <= d[11] && d[2] > d[10] && d[2] > d[11];
  });
  const RandomGenerator expectedAfter = advanced(random, 12);
  BattleState battle;
  battle.attackerArmies = 10;
  battle.defenderArmies = 2;
  battleExchange(battle, random);
  EXPECT_EQ(battle.attackerArmies, 9);
  EXPECT_EQ(battle.defenderArmies, 1);
  EXPECT_EQ(random.state, expectedAfter.state);
}

TEST(Exchange, EveryExchangeOfWholeCountsLosesTheSmallerCountInTotal) {
  RandomGenerator random{12345};
  for (int attacker = 1; attacker <= 12; ++attacker) {
    for (int defender = 1; defender <= 12; ++defender) {
      BattleState battle;
      battle.attackerArmies = static_cast<float>(attacker);
      battle.defenderArmies = static_cast<float>(defender);
      battleExchange(battle, random);
      // Each pair costs exactly one army on one side, so 12 against 5 always leaves 12 in total.
      // The larger side has more armies than there are pairs and cannot be wiped out.
      const int smaller = attacker < defender ? attacker : defender;
      EXPECT_EQ(battle.attackerArmies + battle.defenderArmies,
                static_cast<float>(attacker + defender - smaller));
      EXPECT_GE(battle.attackerArmies, 0);
      EXPECT_GE(battle.defenderArmies, 0);
      if (attacker > defender) {
        EXPECT_GT(battle.attackerArmies, 0);
      }
      if (defender > attacker) {
        EXPECT_GT(battle.defenderArmies, 0);
      }
    }
  }
}

// The exchange as the rules read: one pair at a time, each loss taken from the count as it stands.
void exchangeOnePairAtATime(BattleState& battle, RandomGenerator& random) {
  auto dice = std::make_unique<ExchangeDice>();
  auto roll = [&](std::array<float, diceCapacity + 1>& rolled, float armies) {
    // The capacity is tested first so that a huge or infinite count never reaches the cast to int,
    // which could not hold it. A count that is not a number fails both comparisons and gets 0.
    const int count = armies >= diceCapacity ? diceCapacity
                      : armies >= 1          ? static_cast<int>(armies)
                                             : 0;
    for (int k = 1; k <= count; ++k) rolled[k] = drawWhole(random, 1, 6);
    return count;
  };
  const int attackerDice = roll(dice->attacker, battle.attackerArmies);
  const int defenderDice = roll(dice->defender, battle.defenderArmies);
  // The smaller number of dice rolled: a side that rolled none meets none.
  const int pairCount = std::min(attackerDice, defenderDice);
  // The losses must not be added up and subtracted at once, because each step rounds. Three losses
  // from 16777218 go through 16777216 and 16777215 to 16777214, while subtracting 3 in one step
  // gives 16777215.
  for (int k = 1; k <= pairCount; ++k) {
    if (dice->defender[k] < dice->attacker[k]) {
      battle.defenderArmies -= 1;
    } else {
      battle.attackerArmies -= 1;
    }
  }
}

TEST(Exchange, CountsFallExactlyAsOnePairAtATimeAtEveryMagnitude) {
  // Whole counts small and large, either side of 2^23 and 2^24 where single precision can no
  // longer count down by one, fractions, negative zero, counts below one, infinity and a count
  // that is not a number (which rolls no die, so no pair is fought).
  const float counts[] = {-0.0f,
                          0.5f,
                          1,
                          2,
                          2.5f,
                          3,
                          6,
                          40,
                          1.1f,
                          1499,
                          1500,
                          1501,
                          1e4f,
                          8388600,
                          8388607,
                          8388608,
                          8388609,
                          16777215,
                          16777216,
                          16777218,
                          33554432,
                          1e9f,
                          3.4e38f,
                          1234.75f,
                          1e-30f,
                          -3,
                          1499.5f,
                          16777214,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  RandomGenerator random{99};
  // One set of tables serves every pairing and is not reset here, so dice left from an earlier,
  // larger fight must not affect a later one.
  const auto tables = std::make_unique<ExchangeDice>();
  for (const float attacker : counts) {
    for (const float defender : counts) {
      BattleState expected;
      expected.attackerArmies = attacker;
      expected.defenderArmies = defender;
      BattleState actual = expected;
      BattleState rolled = expected;
      // All three versions start from the same state. Only the last call advances the shared
      // generator, which gives the next pairing fresh dice.
      RandomGenerator expectedRandom = random;
      RandomGenerator rolledRandom = random;
      exchangeOnePairAtATime(expected, expectedRandom);
      battleExchangeRolled(rolled, rolledRandom, *tables);
      battleExchange(actual, random);
      ASSERT_EQ(random.state, expectedRandom.state);
      ASSERT_EQ(rolledRandom.state, expectedRandom.state);
      for (const BattleState* fought : {&actual, &rolled}) {
        // Bits are compared because a count that is not a number never equals itself, and because
        // negative zero would pass for zero.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(fought->attackerArmies),
                  std::bit_cast<std::uint32_t>(expected.attackerArmies))
            << attacker << " against " << defender;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(fought->defenderArmies),
                  std::bit_cast<std::uint32_t>(expected.defenderArmies))
            << attacker << " against " << defender;
      }
    }
  }
}

struct CapacityCase {
  float attacker;
  float defender;
  int fractions;  // dice drawn
  float lost;     // armies lost in total
};

class ExchangeCapacity : public testing::TestWithParam<CapacityCase> {};

TEST_P(ExchangeCapacity, AtMostFifteenHundredDicePerSideAndPairs) {
  const CapacityCase& c = GetParam();
  RandomGenerator random{777};
  const RandomGenerator expectedAfter = advanced(random, c.fractions);
  BattleState battle;
  battle.attackerArmies = c.attacker;
  battle.defenderArmies = c.defender;
  battleExchange(battle, random);
  EXPECT_EQ(random.state, expectedAfter.state);
  // Which side loses depends on the dice, so only the combined loss is fixed.
  EXPECT_EQ(c.attacker + c.defender - battle.attackerArmies - battle.defenderArmies, c.lost);
}

// With 1600 against 3 the attacker is held to 1500 dice, so 1503 fractions are drawn but only
// three pairs are fought.
INSTANTIATE_TEST_SUITE_P(Cases, ExchangeCapacity,
                         testing::Values(CapacityCase{1500, 1500, 3000, 1500},
                                         CapacityCase{2000, 1800, 3000, 1500},
                                         CapacityCase{1600, 3, 1503, 3},
                                         CapacityCase{3, 1e6f, 1503, 3}));

TEST(StartBattle, LoadsBothCountsFromTheWorldAndFightsOneExchange) {
  WorldTable world;
  world.armies(7) = 3;
  world.armies(9) = 2;
  // Three dice for country 7, then two for country 9: the tie at 5 costs the attacker one and 2
  // over 1 costs the defender one.
  RandomGenerator random = stateRolling({5, 2, 6, 5, 1});
  BattleState battle;
  startBattle(battle, world, random, 7, 9);
  EXPECT_EQ(battle.attackerArmies, 2);
  EXPECT_EQ(battle.defenderArmies, 1);
  EXPECT_EQ(world.armies(7), 3) << "the battle does not write the world back";
  EXPECT_EQ(world.armies(9), 2);
}

TEST(ForcedDice, SeedZeroGivesOneOneSix) {
  // The dice helper agrees with the generator's known sequence.
  EXPECT_EQ(diceFrom(RandomGenerator{0}, 3), (std::vector<int>{1, 1, 6}));
}

}  // namespace
}  // namespace conquest
