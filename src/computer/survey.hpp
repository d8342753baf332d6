#pragma once

#include "game/computer_state.hpp"
#include "world/world.hpp"

namespace conquest {

// The survey of `side`'s possible attacks: its countries in number order, one candidate for each
// foreign neighbour with its ratio, the best ratio above 1 as the plan, and the weakest garrison
// below 10 as the reinforce target.
void surveyAttacks(ComputerState& state, const WorldTable& world, Side side);
// The focus: the best candidate launched from the continent the side holds the largest share of
// short of the whole (ratio above 0) replaces the plan.
void focusContinent(ComputerState& state, const WorldTable& world, Side side);
// The survey and then the focus, as the computer plans each attack.
void planAttack(ComputerState& state, const WorldTable& world, Side side);

}  // namespace conquest
