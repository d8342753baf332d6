#include "computer/survey.hpp"

#include "world/adjacency.hpp"

namespace conquest {

namespace {

// The lists have room for every country and every candidate.
static_assert(countryCount <= ownedCapacity);
static_assert(borderCount <= candidateCapacity);

}  // namespace

void surveyAttacks(ComputerState& state, const WorldTable& world, Side side) {
  // The lists start empty, every position 0; only the reinforce target is kept from before.
  const float keptTarget = state.reinforceTarget;
  state = ComputerState{};
  state.reinforceTarget = keptTarget;

  const float own = code(side);
  float weakest = 10;
  float best = 1;
  for (int country = 1; country <= countryCount; ++country) {
    if (world.owner(country) != own) continue;
    state.owned[static_cast<std::size_t>(++state.ownedCount)] = static_cast<float>(country);
    // The weakest garrison below 10 becomes the reinforce target, the first of equals; when every
    // garrison holds 10 or more, the target stays as it was.
    const float armies = world.armies(country);
    if (armies < weakest) {
      weakest = armies;
      state.reinforceTarget = static_cast<float>(country);
    }
    // One candidate for each foreign neighbour, in slot order. The best ratio above 1 is planned,
    // the first of equals.
    for (const int neighbour : neighboursOf(country)) {
      if (world.owner(neighbour) == own) continue;
      const AttackCandidate candidate{static_cast<float>(country), static_cast<float>(neighbour),
                                      attackRatio(armies, world.armies(neighbour))};
      state.candidates[static_cast<std::size_t>(++state.candidateCount)] = candidate;
      if (candidate.ratio > best) {
        best = candidate.ratio;
        state.plannedAttack = PlannedAttack{candidate.source, candidate.target};
      }
    }
  }
}

}  // namespace conquest
