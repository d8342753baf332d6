#pragma once

#include <initializer_list>

#include "world/world.hpp"

namespace conquest::test {

// A loaded world in which every country belongs to `others` with `armies` armies; tests then give
// single countries to a side and set their armies.
inline WorldTable handWorld(float armies, Side others = Side::human) {
  WorldTable world;
  loadWorldData(world);
  for (int country = 1; country <= countryCount; ++country) {
    world.owner(country) = code(others);
    world.armies(country) = armies;
  }
  return world;
}

inline void give(WorldTable& world, std::initializer_list<int> countries, Side side, float armies) {
  for (int country : countries) {
    world.owner(country) = code(side);
    world.armies(country) = armies;
  }
}

}  // namespace conquest::test
