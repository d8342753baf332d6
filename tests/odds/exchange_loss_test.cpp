#include "odds/exchange_loss.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/battle_state.hpp"
#include "random/random.hpp"
#include "rules/battle.hpp"

namespace conquest {
namespace {

TEST(ExchangeLoss, OnlyAWholeCountNoLargerThanTheDefendersCanFall) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double pair = 21.0 / 36.0;
  struct Case {
    double attackers, defenders, chance;
  };
  const Case cases[] = {
      {1, 1, pair},                // the last pair
      {1, 4, pair},                // one die against four: the smaller side can fall
      {2, 2, pair * pair},         // equal counts: either side can fall
      {3, 7, pair * pair * pair},  //
      {3, 2, 0},                   // the larger side keeps at least one
      {2.5, 3, 0},                 // the fraction is never lost
      {2, 2.5, pair * pair},       // the defender's fraction changes nothing
      {0, 3, 0},                   // no die, no pair
      {0.5, 3, 0},                 //
      {1501, 1600, 0},             // the pairs stop at the capacity
      {nan, 3, 0},
      {3, nan, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(exchangeLossChance(c.attackers, c.defenders), c.chance)
        << c.attackers << " against " << c.defenders;
  }
  // At the capacity every one of its pairs lost is still possible, and still a chance above 0.
  EXPECT_GT(exchangeLossChance(diceCapacity, diceCapacity + 1), 0.0);
}

TEST(ExchangeLoss, AgreesWithTheBattlesOwnExchanges) {
  // The game's own exchange, many times from many states of the generator: the frequency of an
  // attacker left with nothing lies within a few standard errors of the chance.
  for (const auto& [attackers, defenders] : {std::pair{1.0f, 4.0f}, {2.0f, 2.0f}, {3.0f, 5.0f}}) {
    RandomGenerator random{12345};
    constexpr int trials = 40000;
    int fallen = 0;
    for (int t = 0; t < trials; ++t) {
      BattleState battle;
      battle.attackerArmies = attackers;
      battle.defenderArmies = defenders;
      battleExchange(battle, random);
      fallen += battle.attackerArmies <= 0 ? 1 : 0;
    }
    const double chance = exchangeLossChance(attackers, defenders);
    const double error = std::sqrt(chance * (1 - chance) / trials);
    EXPECT_NEAR(static_cast<double>(fallen) / trials, chance, 5 * error)
        << attackers << " against " << defenders;
  }
}

}  // namespace
}  // namespace conquest
