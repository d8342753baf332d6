#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/battle_state.hpp"
#include "random/dice.hpp"
#include "random/random.hpp"
#include "world/world.hpp"

namespace conquest {

// Loads the armies of source and target and fights the first exchange. Checks nothing.
void startBattle(BattleState& battle, const WorldTable& world, RandomGenerator& random, int source,
                 int target);
// One exchange on the battle state: every army rolls a die, up to the capacity, the attacker's
// first, and the pairs are compared in the order rolled (a tie is the defender's). Only the dice
// that meet another are looked at. Inline (below): the computer's battle runs one exchange after
// another, each waiting on the counts and the generator's state the last one left.
inline void battleExchange(BattleState& battle, RandomGenerator& random);

// The dice of one exchange, each side's in positions 1..diceCapacity.
struct ExchangeDice {
  std::array<float, diceCapacity + 1> attacker{};
  std::array<float, diceCapacity + 1> defender{};
};
// The same exchange with every die rolled into `dice` first and the pairs read from there: the
// plain path, which the tests hold battleExchange to.
void battleExchangeRolled(BattleState& battle, RandomGenerator& random, ExchangeDice& dice);

namespace battleDetail {

// How many of 1..diceCapacity are at most `count`: floor(count) within the capacity, 0 for a count
// below 1 (or not a number).
inline int wholeUpTo(float count) {
  if (count >= static_cast<float>(diceCapacity)) return diceCapacity;
  if (!(count >= 1)) return 0;
  return static_cast<int>(count);  // 1 <= count < diceCapacity: in range
}

// Below 2^24 every count from the one before an exchange down to what is left of it is a whole
// number of the count's own last place (each side loses at most floor of its count, so none goes
// below 0): every step of one is exact, and the pairs' losses can be taken at once.
inline constexpr float exactBelow = 16777216.0f;  // 2^24

inline bool lossesAtOnce(const BattleState& battle) {
  return battle.attackerArmies < exactBelow && battle.defenderArmies < exactBelow;
}

// The losses of `pairs` pairs of which the attacker won `attackerWins`, each count lowered once.
inline void takeLosses(BattleState& battle, int pairs, int attackerWins) {
  battle.defenderArmies -= static_cast<float>(attackerWins);
  battle.attackerArmies -= static_cast<float>(pairs - attackerWins);
}

}  // namespace battleDetail

// From 2^24 on a loss of one may leave a count as it was: the pairs one at a time from the two
// sides' first states, each loss taken from the count as it stands. x - 0 is exactly x, so the
// counts come out as if only the loser's were touched.
void battleExchangeOneByOne(BattleState& battle, std::uint32_t attackerFrom,
                            std::uint32_t defenderFrom, int pairs);

inline void battleExchange(BattleState& battle, RandomGenerator& random) {
  // Every attacker die is drawn before any defender die, so the defender's first die is the one
  // after the attacker's last; a die that meets no other is drawn only for the generator's sake,
  // and the generator jumps over it.
  const int attackerDice = battleDetail::wholeUpTo(battle.attackerArmies);
  const int defenderDice = battleDetail::wholeUpTo(battle.defenderArmies);
  const int pairs = std::min(attackerDice, defenderDice);
  const std::uint32_t attackerFrom = random.state;
  const std::uint32_t defenderFrom =
      RandomGenerator::stateAfter(attackerFrom, static_cast<unsigned>(attackerDice));
  random.state =
      RandomGenerator::stateAfter(attackerFrom, static_cast<unsigned>(attackerDice + defenderDice));
  if (battleDetail::lossesAtOnce(battle)) {
    battleDetail::takeLosses(battle, pairs, attackerWins(attackerFrom, defenderFrom, pairs));
    return;
  }
  battleExchangeOneByOne(battle, attackerFrom, defenderFrom, pairs);
}

}  // namespace conquest
