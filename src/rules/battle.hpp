#pragma once

#include <array>

#include "game/battle_state.hpp"
#include "random/random.hpp"
#include "world/world.hpp"

namespace conquest {

// Loads the armies of source and target and fights the first exchange. Checks nothing.
void startBattle(BattleState& battle, const WorldTable& world, RandomGenerator& random, int source,
                 int target);
// One exchange on the battle state: every army rolls a die, up to the capacity, the attacker's
// first, and the pairs are compared in the order rolled (a tie is the defender's). Only the dice
// that meet another are looked at.
void battleExchange(BattleState& battle, RandomGenerator& random);

// The dice of one exchange, each side's in positions 1..diceCapacity.
struct ExchangeDice {
  std::array<float, diceCapacity + 1> attacker{};
  std::array<float, diceCapacity + 1> defender{};
};
// The same exchange with every die rolled into `dice` first and the pairs read from there: the
// plain path, which the tests hold battleExchange to.
void battleExchangeRolled(BattleState& battle, RandomGenerator& random, ExchangeDice& dice);

}  // namespace conquest
