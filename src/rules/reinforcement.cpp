#include "rules/reinforcement.hpp"

#include <cmath>

#include "world/continents.hpp"

namespace conquest {

float continentBonus(const WorldTable& world, Side side) {
  float sum = 0;
  for (const Continent& continent : continents) {
    bool whole = true;
    for (int i = 0; i < continent.memberCount; ++i) {
      if (world.owner(continent.members[static_cast<std::size_t>(i)]) != code(side)) {
        whole = false;
        break;
      }
    }
    if (whole) sum += continent.bonus;
  }
  return sum;
}

float reinforcementAllowance(const WorldTable& world, const SideTally& tally, Side side) {
  // The tally counter as maintained by the deal and the conquests; owners are not recounted.
  float base = std::floor(tally.of(side) / 3.0f);
  if (base < 2) base = 2;
  return base + continentBonus(world, side);
}

}  // namespace conquest
