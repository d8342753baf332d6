#include <algorithm>
#include <cstdint>

#include "computer/survey.hpp"
#include "world/continents.hpp"

namespace conquest {

namespace {

// Whether `country`, compared as stored, is one of the countries of `members`: only the whole
// numbers of its members are. Branch-free, as the survey's candidates are.
bool isMember(std::uint64_t members, float country) {
  const bool inRange = country >= 1 && country <= static_cast<float>(countryCount);
  const int whole = static_cast<int>(inRange ? country : 0.0f);  // converted only in range
  return inRange & (static_cast<float>(whole) == country) & (((members >> whole) & 1u) != 0);
}

}  // namespace

void focusContinent(ComputerState& state, const WorldTable& world, Side side) {
  // The side's share of every continent, in table order.
  const std::uint64_t mine = countriesOwnedBy(world, side);
  std::array<float, continentCount> shares{};
  for (std::size_t n = 0; n < continents.size(); ++n) {
    const auto owned = static_cast<float>(countOf(mine & continentMasks[n]));
    shares[n] = owned > 0 ? owned / static_cast<float>(continents[n].memberCount) : 0.0f;
  }

  // The largest share short of a whole continent; whole continents take no part.
  float bestShare = shares[0] != 1 ? shares[0] : 0.0f;
  for (std::size_t n = 1; n < shares.size(); ++n) {
    if (shares[n] > bestShare && shares[n] != 1) bestShare = shares[n];
  }
  if (bestShare == 0) return;  // no country, or only whole continents: the survey's plan stands

  // Of equal shares the highest-numbered continent is chosen.
  std::size_t chosen = 0;
  for (std::size_t n = 0; n < shares.size(); ++n) {
    if (shares[n] == bestShare) chosen = n;
  }

  // The best attack launched from the chosen continent replaces the plan, whatever its ratio, as
  // long as the ratio is above 0; of equal ratios the first in list order.
  const std::uint64_t members = continentMasks[chosen];
  float bestRatio = 0;
  PlannedAttack planned = state.plannedAttack;
  const int count = std::min(state.candidateCount, candidateCapacity);
  for (int k = 1; k <= count; ++k) {
    const AttackCandidate& candidate = state.candidates[static_cast<std::size_t>(k)];
    const bool better = isMember(members, candidate.source) & (candidate.ratio > bestRatio);
    bestRatio = better ? candidate.ratio : bestRatio;
    planned.source = better ? candidate.source : planned.source;
    planned.target = better ? candidate.target : planned.target;
  }
  state.plannedAttack = planned;
}

}  // namespace conquest
