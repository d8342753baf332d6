#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "computer/side_scan.hpp"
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
// The survey and then the focus, as the computer plans each attack: the same plannedAttack and
// reinforceTarget, bit for bit, as surveyAttacks followed by focusContinent. The turn reads
// nothing else, so the owned and candidate lists are left as they are.
void planAttack(ComputerState& state, const WorldTable& world, Side side);
// planAttack from the side's scan as scanSide gives it, the turn keeping the scan between its
// attacks. Returns the plan as its source in the low byte and its target in the next (0 for none).
int planAttackFromScan(ComputerState& state, const WorldTable& world, const SideScan& scan);

// The continent the focus turns to for a side that owns `owned` (as countriesOwnedBy gives it):
// the largest share short of a whole continent, of equal shares the highest-numbered continent;
// none when the side owns nothing or only whole continents.
std::optional<std::size_t> focusedContinent(std::uint64_t owned);

// The rating of an attack: source armies over target armies. A target holding exactly 0 armies
// is rated as if it held 1, so nothing is ever divided by zero (and x / 1 is exactly x).
inline float attackRatio(float sourceArmies, float targetArmies) {
  return sourceArmies / (targetArmies == 0 ? 1.0f : targetArmies);
}

}  // namespace conquest
