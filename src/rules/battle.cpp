#include "rules/battle.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "random/dice.hpp"

namespace conquest {

void startBattle(BattleState& battle, const WorldTable& world, RandomGenerator& random, int source,
                 int target) {
  battle.attackerArmies = world.armies(source);
  battle.defenderArmies = world.armies(target);
  battleExchange(battle, random);
}

void battleExchangeOneByOne(BattleState& battle, std::uint32_t attackerFrom,
                            std::uint32_t defenderFrom, int pairs) {
  RandomGenerator attackerRolls{attackerFrom};
  RandomGenerator defenderRolls{defenderFrom};
  for (int k = 0; k < pairs; ++k) {
    const float attackerDie = dieOf(attackerRolls.nextNumerator());
    const bool attackerWins = dieOf(defenderRolls.nextNumerator()) < attackerDie;
    battle.defenderArmies -= attackerWins ? 1.0f : 0.0f;
    battle.attackerArmies -= attackerWins ? 0.0f : 1.0f;
  }
}

void battleExchangeRolled(BattleState& battle, RandomGenerator& random, ExchangeDice& dice) {
  using battleDetail::lossesAtOnce;
  using battleDetail::takeLosses;
  using battleDetail::wholeUpTo;
  const int attackerDice = wholeUpTo(battle.attackerArmies);
  const int defenderDice = wholeUpTo(battle.defenderArmies);
  rollDiceInto(std::span<float>(dice.attacker).subspan(1, static_cast<std::size_t>(attackerDice)),
               random);
  rollDiceInto(std::span<float>(dice.defender).subspan(1, static_cast<std::size_t>(defenderDice)),
               random);
  // The k-th die of the attacker meets the k-th die of the defender; nothing is sorted, and a tie
  // goes to the defender. Armies beyond the capacity wait for the next exchange, and a side that
  // rolled no die (a count below 1, or not a number) meets none.
  const int pairs = std::min(attackerDice, defenderDice);
  if (lossesAtOnce(battle)) {
    int attackerWins = 0;
    for (int k = 1; k <= pairs; ++k) {
      const auto position = static_cast<std::size_t>(k);
      attackerWins += dice.defender[position] < dice.attacker[position] ? 1 : 0;
    }
    takeLosses(battle, pairs, attackerWins);
    return;
  }
  for (int k = 1; k <= pairs; ++k) {
    const auto position = static_cast<std::size_t>(k);
    const bool attackerWins = dice.defender[position] < dice.attacker[position];
    battle.defenderArmies -= attackerWins ? 1.0f : 0.0f;
    battle.attackerArmies -= attackerWins ? 0.0f : 1.0f;
  }
}

}  // namespace conquest
