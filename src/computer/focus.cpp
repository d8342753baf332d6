#include "computer/survey.hpp"
#include "world/continents.hpp"

namespace conquest {

namespace {

bool isMember(const Continent& continent, float country) {
  for (int i = 0; i < continent.memberCount; ++i) {
    if (static_cast<float>(continent.members[static_cast<std::size_t>(i)]) == country) return true;
  }
  return false;
}

}  // namespace

void focusContinent(ComputerState& state, const WorldTable& world, Side side) {
  // The side's share of every continent, in table order.
  std::array<float, continentCount> shares{};
  for (std::size_t n = 0; n < continents.size(); ++n) {
    const Continent& continent = continents[n];
    float owned = 0;
    for (int i = 0; i < continent.memberCount; ++i) {
      if (world.owner(continent.members[static_cast<std::size_t>(i)]) == code(side)) owned += 1;
    }
    shares[n] = owned > 0 ? owned / static_cast<float>(continent.memberCount) : 0.0f;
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
  float bestRatio = 0;
  for (int k = 1; k <= state.candidateCount; ++k) {
    const AttackCandidate& candidate = state.candidates[static_cast<std::size_t>(k)];
    if (isMember(continents[chosen], candidate.source) && candidate.ratio > bestRatio) {
      bestRatio = candidate.ratio;
      state.plannedAttack = PlannedAttack{candidate.source, candidate.target};
    }
  }
}

}  // namespace conquest
