#pragma once

#include <array>

#include "screen/random.hpp"
#include "world/world.hpp"

namespace conquest {

// At most this many dice per side and pairs per exchange; armies beyond them wait for the next
// exchange.
inline constexpr int diceCapacity = 1500;

struct BattleState {
  float attackerArmies = 0;
  float defenderArmies = 0;
  std::array<float, diceCapacity + 1> attackerDice{};  // positions 1..1500
  std::array<float, diceCapacity + 1> defenderDice{};
};

// Loads the armies of source and target and fights the first exchange. Checks nothing.
void startBattle(BattleState& battle, const WorldTable& world, RandomGenerator& random, int source,
                 int target);
// One exchange on the battle state: every army rolls a die, pairs compared in the order rolled.
void battleExchange(BattleState& battle, RandomGenerator& random);

}  // namespace conquest
