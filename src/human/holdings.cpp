/*
 * Reads ownership from the world table, both to check a typed country and to tell whether an
 * attack or troop move could be accepted at all.
 */
#include "human/dialogues.hpp"
#include "world/adjacency.hpp"

namespace conquest {

bool humanOwns(const WorldTable& world, float number) {
  return ownerOf(world, number) == code(Side::human);
}

bool humanOwnsEveryCountry(const WorldTable& world) {
  for (int country = 1; country <= countryCount; ++country) {
    if (world.owner(country) != code(Side::human)) return false;
  }
  return true;
}

bool humanOwnsNeighbouringPair(const WorldTable& world) {
  for (int country = 1; country <= countryCount; ++country) {
    if (world.owner(country) != code(Side::human)) continue;
    for (const int neighbour : neighboursOf(country)) {
      if (world.owner(neighbour) == code(Side::human)) return true;
    }
  }
  // Reached also when the human's countries all lie apart from one another.
  return false;
}

}  // namespace conquest
