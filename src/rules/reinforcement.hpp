#pragma once

#include "world/world.hpp"

namespace conquest {

// The bonuses of every continent all of whose members the side owns.
float continentBonus(const WorldTable& world, Side side);
// floor(tally / 3), at least 2, plus the continent bonus; the tally is used as stored.
float reinforcementAllowance(const WorldTable& world, const SideTally& tally, Side side);
// The same for a side of `countries` by the tally and `bonus` by continentBonus.
float reinforcementAllowanceOf(float countries, float bonus);

}  // namespace conquest
