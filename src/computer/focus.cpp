#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "computer/focus_choice.hpp"
#include "computer/survey.hpp"
#include "world/continents.hpp"

namespace conquest {

std::optional<std::size_t> focusedContinent(std::uint64_t owned) {
  return focusedContinentOfCounts(continentCounts(owned));
}

namespace {

// Whether `country`, compared as stored, is one of the countries of `members`: only the whole
// numbers of its members are.
bool isMember(std::uint64_t members, float country) {
  if (!(country >= 1 && country <= static_cast<float>(countryCount))) return false;
  const int whole = static_cast<int>(country);  // in range: converted safely
  return static_cast<float>(whole) == country && ((members >> whole) & 1u) != 0;
}

}  // namespace

void focusContinent(ComputerState& state, const WorldTable& world, Side side) {
  // With no continent to turn to, the survey's plan stands. Otherwise the best attack launched
  // from the chosen continent replaces the plan, whatever its ratio, as long as it is above 0;
  // of equal ratios the first in list order.
  const std::optional<std::size_t> chosen = focusedContinent(countriesOwnedBy(world, side));
  if (!chosen) return;
  float bestRatio = 0;
  const int count = std::min(state.candidateCount, candidateCapacity);
  for (int k = 1; k <= count; ++k) {
    const AttackCandidate& candidate = state.candidates[static_cast<std::size_t>(k)];
    if (isMember(continentMasks[*chosen], candidate.source) && candidate.ratio > bestRatio) {
      bestRatio = candidate.ratio;
      state.plannedAttack = PlannedAttack{candidate.source, candidate.target};
    }
  }
}

}  // namespace conquest
