#include "human/dialogues.hpp"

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
    for (int slot = firstNeighbourSlot; slot <= lastNeighbourSlot; ++slot) {
      const float neighbour = world.neighbour(country, slot);
      if (neighbour != 0 && humanOwns(world, neighbour)) return true;
    }
  }
  return false;
}

}  // namespace conquest
