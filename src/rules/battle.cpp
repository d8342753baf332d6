#include "rules/battle.hpp"

#include <array>
#include <cstddef>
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

// Rolls one die per whole army into positions 1..n of the table, n = floor(armies) but at most
// the table's capacity; a count below 1 rolls nothing.
void rollDice(std::array<float, diceCapacity + 1>& dice, float armies, RandomGenerator& random) {
  const auto count = static_cast<std::size_t>(wholeUpTo(armies));  // 0..diceCapacity
  rollDiceInto(std::span<float>(dice).subspan(1, count), random);
}

}  // namespace

void startBattle(BattleState& battle, const WorldTable& world, RandomGenerator& random, int source,
                 int target) {
  battle.attackerArmies = world.armies(source);
  battle.defenderArmies = world.armies(target);
  battleExchange(battle, random);
}

void battleExchange(BattleState& battle, RandomGenerator& random) {
  // Every attacker die is drawn before any defender die: the order fixes the game for a seed.
  rollDice(battle.attackerDice, battle.attackerArmies, random);
  rollDice(battle.defenderDice, battle.defenderArmies, random);

  // The smaller count before any loss of this exchange. Both sides rolled at least floor(pairs)
  // dice (up to the capacity), so every pair compared below was written in this exchange.
  const float pairs =
      battle.defenderArmies > battle.attackerArmies ? battle.attackerArmies : battle.defenderArmies;
  // The k-th die of the attacker meets the k-th die of the defender; nothing is sorted, and a tie
  // goes to the defender. Armies beyond the capacity wait for the next exchange.
  const int pairCount = wholeUpTo(pairs);
  // Each pair takes 1 from the loser's count. Below 2^24 every count from the one before the
  // exchange down to what is left of it is a whole number of the count's own last place (each
  // side loses at most floor of its count, so none goes below 0), so every step of one is exact
  // and the pairs' losses can be taken at once: the wins are counted (a loop the compiler does
  // four pairs at a time) and each count lowered once, to exactly the value the pairs one by one
  // would leave. A count from 2^24 up, or not a number, goes one pair at a time.
  constexpr float exactBelow = 16777216.0f;  // 2^24
  if (battle.attackerArmies < exactBelow && battle.defenderArmies < exactBelow) {
    int attackerWins = 0;
    for (int k = 1; k <= pairCount; ++k) {
      const auto position = static_cast<std::size_t>(k);
      attackerWins += battle.defenderDice[position] < battle.attackerDice[position] ? 1 : 0;
    }
    battle.defenderArmies -= static_cast<float>(attackerWins);
    battle.attackerArmies -= static_cast<float>(pairCount - attackerWins);
    return;
  }
  // x - 0 is exactly x, so the counts come out as if only the loser's were touched.
  for (int k = 1; k <= pairCount; ++k) {
    const auto position = static_cast<std::size_t>(k);
    const bool attackerWins = battle.defenderDice[position] < battle.attackerDice[position];
    battle.defenderArmies -= attackerWins ? 1.0f : 0.0f;
    battle.attackerArmies -= attackerWins ? 0.0f : 1.0f;
  }
}

}  // namespace conquest
