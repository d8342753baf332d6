#include "rules/reinforcement.hpp"

#include <cmath>
#include <cstdint>

#include "world/continents.hpp"

namespace conquest {

float continentBonus(const WorldTable& world, Side side) {
  const std::uint64_t owned = countriesOwnedBy(world, side);
  float sum = 0;
  for (std::size_t n = 0; n < continents.size(); ++n) {
    if ((owned & continentMasks[n]) == continentMasks[n]) sum += continents[n].bonus;
  }
  return sum;
}

float reinforcementAllowance(const WorldTable& world, const SideTally& tally, Side side) {
  // The tally counter as maintained by the deal and the conquests; owners are not recounted.
  return reinforcementAllowanceOf(tally.of(side), continentBonus(world, side));
}

float reinforcementAllowanceOf(float countries, float bonus) {
  float base = std::floor(countries / 3.0f);
  if (base < 2) base = 2;
  return base + bonus;
}

}  // namespace conquest
