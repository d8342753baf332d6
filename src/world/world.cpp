/*
 * Fills, deals and queries the world table. loadWorldData has to come first, because it writes
 * zeros over the owners and armies; dealCountries then takes owner 0 as not yet dealt. The lookups
 * turn a real into an index through countryIndex, so a number that addresses no country gets -1 or
 * false.
 */
#include "world/world.hpp"

#include <cmath>

#include "world/adjacency.hpp"

namespace conquest {

float& SideTally::of(Side side) {
  switch (side) {
    case Side::human:
      return humanCountries;
    case Side::sovietBlock:
      return sovietCountries;
    case Side::commonMarket:
      break;
  }
  return marketCountries;
}

float SideTally::of(Side side) const {
  // The cast only lets both overloads share one switch; the count is read and returned by value.
  return const_cast<SideTally*>(this)->of(side);
}

float ownerOf(const WorldTable& world, float number) {
  const auto country = countryIndex(number);
  return country ? world.owner(*country) : -1.0f;
}

bool isNeighbour(float source, float target) {
  const auto country = countryIndex(source);
  if (!country) return false;
  for (const int neighbour : neighboursOf(*country)) {
    // The target is not rounded as the source is: source 1.4 addresses country 1, but target 2.4
    // matches none of its neighbours.
    if (static_cast<float>(neighbour) == target) return true;
  }
  return false;
}

void loadWorldData(WorldTable& world) {
  for (int country = 1; country <= countryCount; ++country) {
    for (int slot = 1; slot <= 8; ++slot) {
      world.cell[static_cast<std::size_t>(slot)][static_cast<std::size_t>(country)] =
          adjacencyData[static_cast<std::size_t>(country - 1)][static_cast<std::size_t>(slot - 1)];
    }
  }
}

void dealCountries(WorldTable& world, RandomGenerator& random) {
  Side dealer = Side::human;
  for (int draws = 1;; ++draws) {
    const float drawn = drawWhole(random, 1, 42);  // 1..42: country 43 is never drawn
    if (draws == 37) return;                       // the 37th fraction is consumed, not used
    const int country = static_cast<int>(drawn);
    // A draw on a country already dealt is lost; no replacement draw is made.
    if (world.owner(country) == 0) world.owner(country) = code(dealer);
    // The turn passes even after a lost draw: each side gets 18 of the 36 used draws, and perhaps
    // fewer countries.
    dealer = dealer == Side::human ? Side::sovietBlock : Side::human;
  }
}

void countTallies(const WorldTable& world, SideTally& tally) {
  for (int country = 1; country <= countryCount; ++country) {
    // A code that is no side's is counted for no one.
    if (const std::optional<Side> side = sideOf(world.owner(country))) tally.of(*side) += 1;
  }
}

void placeStartingArmies(WorldTable& world, RandomGenerator& random) {
  for (int country = 1; country <= countryCount; ++country) {
    world.armies(country) = drawWhole(random, 2, 4);
  }
}

}  // namespace conquest
