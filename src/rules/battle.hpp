#pragma once

#include "game/battle_state.hpp"
#include "random/random.hpp"
#include "world/world.hpp"

namespace conquest {

// Loads the armies of source and target and fights the first exchange. Checks nothing.
void startBattle(BattleState& battle, const WorldTable& world, RandomGenerator& random, int source,
                 int target);
// One exchange on the battle state: every army rolls a die, pairs compared in the order rolled.
void battleExchange(BattleState& battle, RandomGenerator& random);

}  // namespace conquest
