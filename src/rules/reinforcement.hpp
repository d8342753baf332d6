#pragma once

#include "world/world.hpp"

namespace conquest {

// The bonuses of every continent all of whose members the side owns.
float continentBonus(const WorldTable& world, Side side);
// floor(tally / 3), at least 2, plus the continent bonus; the tally is used as stored.
float reinforcementAllowance(const WorldTable& world, const SideTally& tally, Side side);

}  // namespace conquest
