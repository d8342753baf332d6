#include "computer/survey.hpp"

namespace conquest {

namespace {

// The rating of an attack: source armies over target armies. A target holding exactly 0 armies
// is rated as if it held 1, so nothing is ever divided by zero.
float attackRatio(float sourceArmies, float targetArmies) {
  return targetArmies == 0 ? sourceArmies : sourceArmies / targetArmies;
}

}  // namespace

void surveyAttacks(ComputerState& state, const WorldTable& world, Side side) {
  state.owned.fill(0);
  state.ownedCount = 0;
  state.candidates = {};
  state.candidateCount = 0;
  state.plannedAttack = PlannedAttack{};

  for (int country = 1; country <= countryCount; ++country) {
    if (world.owner(country) == code(side)) {
      state.owned[static_cast<std::size_t>(++state.ownedCount)] = static_cast<float>(country);
    }
  }

  // The weakest garrison below 10 becomes the reinforce target (the first of equals); the target
  // is left as it was when every own country holds 10 or more.
  float weakest = 10;
  for (int i = 1; i <= state.ownedCount; ++i) {
    const int country = static_cast<int>(state.owned[static_cast<std::size_t>(i)]);
    const float armies = world.armies(country);
    if (armies < weakest) {
      weakest = armies;
      state.reinforceTarget = static_cast<float>(country);
    }
    // One candidate per foreign neighbour, in the order of the neighbour slots. The list has room
    // for every border of the map, so no candidate is dropped.
    for (int slot = firstNeighbourSlot; slot <= lastNeighbourSlot; ++slot) {
      if (world.neighbour(country, slot) == 0) continue;  // an empty slot, skipped at once
      const auto neighbour = countryIndex(world.neighbour(country, slot));
      if (!neighbour || *neighbour == 0) continue;
      if (world.owner(*neighbour) == code(side)) continue;
      if (state.candidateCount == candidateCapacity) continue;  // cannot happen on this map
      state.candidates[static_cast<std::size_t>(++state.candidateCount)] =
          AttackCandidate{static_cast<float>(country), static_cast<float>(*neighbour),
                          attackRatio(armies, world.armies(*neighbour))};
    }
  }

  // The best ratio above 1 is planned; of equal ratios the first in list order.
  float best = 1;
  for (int k = 1; k <= state.candidateCount; ++k) {
    const AttackCandidate& candidate = state.candidates[static_cast<std::size_t>(k)];
    if (candidate.ratio > best) {
      best = candidate.ratio;
      state.plannedAttack = PlannedAttack{candidate.source, candidate.target};
    }
  }
}

}  // namespace conquest
