#include "computer/survey.hpp"

#include <algorithm>
#include <cstring>

#include "world/adjacency.hpp"

namespace conquest {

namespace {

// The rating of an attack: source armies over target armies. A target holding exactly 0 armies
// is rated as if it held 1, so nothing is ever divided by zero.
float attackRatio(float sourceArmies, float targetArmies) {
  return targetArmies == 0 ? sourceArmies : sourceArmies / targetArmies;
}

// The neighbour slots 3..8 of every record as the built-in data loads them, laid out as in the
// world table, so that one comparison of memory tells whether a world has the built-in map.
using NeighbourRows =
    std::array<std::array<float, recordCount>, lastNeighbourSlot - firstNeighbourSlot + 1>;
constexpr NeighbourRows builtInNeighbourRows = [] {
  NeighbourRows rows{};
  for (int country = 1; country <= countryCount; ++country) {
    for (int slot = firstNeighbourSlot; slot <= lastNeighbourSlot; ++slot) {
      rows[static_cast<std::size_t>(slot - firstNeighbourSlot)][static_cast<std::size_t>(country)] =
          adjacencyData[static_cast<std::size_t>(country - 1)][static_cast<std::size_t>(slot - 1)];
    }
  }
  return rows;
}();

// The built-in map's neighbours of each country as whole numbers, in slot order, empty slots left
// out: what the general loop below finds in a world with the built-in map, without converting.
struct NeighbourList {
  std::array<int, lastNeighbourSlot - firstNeighbourSlot + 1> country{};
  int count = 0;
};
constexpr std::array<NeighbourList, recordCount> builtInNeighbours = [] {
  std::array<NeighbourList, recordCount> lists{};
  for (int country = 1; country <= countryCount; ++country) {
    NeighbourList& list = lists[static_cast<std::size_t>(country)];
    for (int slot = firstNeighbourSlot; slot <= lastNeighbourSlot; ++slot) {
      const float neighbour =
          adjacencyData[static_cast<std::size_t>(country - 1)][static_cast<std::size_t>(slot - 1)];
      if (neighbour != 0)
        list.country[static_cast<std::size_t>(list.count++)] = static_cast<int>(neighbour);
    }
  }
  return lists;
}();

// Every built-in neighbour is a whole country number 1..43.
constexpr bool builtInNeighboursAreCountries() {
  for (const auto& row : adjacencyData) {
    for (int slot = firstNeighbourSlot; slot <= lastNeighbourSlot; ++slot) {
      const float n = row[static_cast<std::size_t>(slot - 1)];
      if (n == 0) continue;
      if (!(n >= 1 && n <= static_cast<float>(countryCount))) return false;
      if (static_cast<float>(static_cast<int>(n)) != n) return false;
    }
  }
  return true;
}
static_assert(builtInNeighboursAreCountries());

static_assert(sizeof(WorldTable) == sizeof(float) * slotCount * recordCount,
              "the world table's rows lie one after another");

// Whether the neighbour slots of `world` hold exactly the built-in map (bit for bit).
bool hasBuiltInMap(const WorldTable& world) {
  return std::memcmp(world.cell[static_cast<std::size_t>(firstNeighbourSlot)].data(),
                     builtInNeighbourRows.data(), sizeof(builtInNeighbourRows)) == 0;
}

}  // namespace

void surveyAttacks(ComputerState& state, const WorldTable& world, Side side) {
  // Positions beyond the counts are always 0, so only those the last survey filled and this one
  // does not refill are cleared, at the end. The counts are kept in locals while the lists fill.
  const int oldOwnedCount = std::min(state.ownedCount, ownedCapacity);
  const int oldCandidateCount = std::min(state.candidateCount, candidateCapacity);
  const float own = code(side);
  const bool builtInMap = hasBuiltInMap(world);

  int ownedCount = 0;
  for (int country = 1; country <= countryCount; ++country) {
    if (world.owner(country) == own) {
      state.owned[static_cast<std::size_t>(++ownedCount)] = static_cast<float>(country);
    }
  }

  // The weakest garrison below 10 becomes the reinforce target (the first of equals); the target
  // is left as it was when every own country holds 10 or more. Of the candidates, the best ratio
  // above 1 is planned; of equal ratios the first in list order.
  int candidateCount = 0;
  float weakest = 10;
  float best = 1;
  PlannedAttack planned{};
  auto addCandidate = [&](int country, int neighbour, float armies) {
    if (candidateCount == candidateCapacity) return;  // cannot happen on this map
    const float ratio = attackRatio(armies, world.armies(neighbour));
    const AttackCandidate candidate{static_cast<float>(country), static_cast<float>(neighbour),
                                    ratio};
    state.candidates[static_cast<std::size_t>(++candidateCount)] = candidate;
    if (ratio > best) {
      best = ratio;
      planned = PlannedAttack{candidate.source, candidate.target};
    }
  };
  for (int i = 1; i <= ownedCount; ++i) {
    const int country = static_cast<int>(state.owned[static_cast<std::size_t>(i)]);
    const float armies = world.armies(country);
    if (armies < weakest) {
      weakest = armies;
      state.reinforceTarget = static_cast<float>(country);
    }
    // One candidate per foreign neighbour, in the order of the neighbour slots. The list has room
    // for every border of the map, so no candidate is dropped.
    if (builtInMap) {
      const NeighbourList& list = builtInNeighbours[static_cast<std::size_t>(country)];
      const int count = list.count;
      for (int n = 0; n < count; ++n) {
        const int neighbour = list.country[static_cast<std::size_t>(n)];
        if (world.owner(neighbour) != own) addCandidate(country, neighbour, armies);
      }
      continue;
    }
    for (int slot = firstNeighbourSlot; slot <= lastNeighbourSlot; ++slot) {
      if (world.neighbour(country, slot) == 0) continue;  // an empty slot, skipped at once
      const auto neighbour = countryIndex(world.neighbour(country, slot));
      if (!neighbour || *neighbour == 0) continue;
      if (world.owner(*neighbour) == own) continue;
      addCandidate(country, *neighbour, armies);
    }
  }
  for (int i = ownedCount + 1; i <= oldOwnedCount; ++i) {
    state.owned[static_cast<std::size_t>(i)] = 0;
  }
  for (int k = candidateCount + 1; k <= oldCandidateCount; ++k) {
    state.candidates[static_cast<std::size_t>(k)] = AttackCandidate{};
  }
  state.ownedCount = ownedCount;
  state.candidateCount = candidateCount;
  state.plannedAttack = planned;
}

}  // namespace conquest
