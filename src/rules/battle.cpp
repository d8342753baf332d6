#include "rules/battle.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "random/dice.hpp"

namespace conquest {

namespace {

// How many of 1..diceCapacity are at most `count`: floor(count) within the capacity, 0 for a count
// below 1 (or not a number).
int wholeUpTo(float count) {
  if (count >= static_cast<float>(diceCapacity)) return diceCapacity;
  if (!(count >= 1)) return 0;
  return static_cast<int>(count);  // 1 <= count < diceCapacity: in range
}

// Below 2^24 every count from the one before an exchange down to what is left of it is a whole
// number of the count's own last place (each side loses at most floor of its count, so none goes
// below 0): every step of one is exact, and the pairs' losses can be taken at once.
constexpr float exactBelow = 16777216.0f;  // 2^24

bool lossesAtOnce(const BattleState& battle) {
  return battle.attackerArmies < exactBelow && battle.defenderArmies < exactBelow;
}

// The losses of `pairs` pairs of which the attacker won `attackerWins`, each count lowered once.
void takeLosses(BattleState& battle, int pairs, int attackerWins) {
  battle.defenderArmies -= static_cast<float>(attackerWins);
  battle.attackerArmies -= static_cast<float>(pairs - attackerWins);
}

}  // namespace

void startBattle(BattleState& battle, const WorldTable& world, RandomGenerator& random, int source,
                 int target) {
  battle.attackerArmies = world.armies(source);
  battle.defenderArmies = world.armies(target);
  battleExchange(battle, random);
}

void battleExchange(BattleState& battle, RandomGenerator& random) {
  // Every attacker die is drawn before any defender die, so the defender's first die is the one
  // after the attacker's last; a die that meets no other is drawn only for the generator's sake,
  // and the generator jumps over it.
  const int attackerDice = wholeUpTo(battle.attackerArmies);
  const int defenderDice = wholeUpTo(battle.defenderArmies);
  const int pairs = std::min(attackerDice, defenderDice);
  const std::uint32_t attackerFrom = random.state;
  const std::uint32_t defenderFrom =
      RandomGenerator::stateAfter(attackerFrom, static_cast<unsigned>(attackerDice));
  random.state =
      RandomGenerator::stateAfter(attackerFrom, static_cast<unsigned>(attackerDice + defenderDice));
  if (lossesAtOnce(battle)) {
    takeLosses(battle, pairs, attackerWins(attackerFrom, defenderFrom, pairs));
    return;
  }
  // From 2^24 on a loss of one may leave a count as it was: one pair at a time, each loss taken
  // from the count as it stands. x - 0 is exactly x, so the counts come out as if only the
  // loser's were touched.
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
