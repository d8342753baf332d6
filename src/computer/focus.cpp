#include "computer/survey.hpp"
#include "world/continents.hpp"

namespace conquest {

namespace {

// The position in the continent table of each country 1..43; -1 for index 0.
constexpr std::array<int, recordCount> continentOfCountry = [] {
  std::array<int, recordCount> table{};
  table.fill(-1);
  for (std::size_t n = 0; n < continents.size(); ++n) {
    for (int i = 0; i < continents[n].memberCount; ++i) {
      table[static_cast<std::size_t>(continents[n].members[static_cast<std::size_t>(i)])] =
          static_cast<int>(n);
    }
  }
  return table;
}();

// Whether every country 1..43 stands in exactly one continent, so that one table entry a country
// tells membership.
constexpr bool continentsPartitionCountries() {
  std::array<int, recordCount> seen{};
  for (const Continent& continent : continents) {
    for (int i = 0; i < continent.memberCount; ++i) {
      const int country = continent.members[static_cast<std::size_t>(i)];
      if (country < 1 || country > countryCount) return false;
      ++seen[static_cast<std::size_t>(country)];
    }
  }
  for (int country = 1; country <= countryCount; ++country) {
    if (seen[static_cast<std::size_t>(country)] != 1) return false;
  }
  return true;
}
static_assert(continentsPartitionCountries());

// Whether `country`, compared as stored, is a member of continent `n`: only the whole numbers of
// its members are.
bool isMember(std::size_t n, float country) {
  if (!(country >= 1 && country <= static_cast<float>(countryCount))) return false;
  const int whole = static_cast<int>(country);
  return static_cast<float>(whole) == country &&
         continentOfCountry[static_cast<std::size_t>(whole)] == static_cast<int>(n);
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
    if (isMember(chosen, candidate.source) && candidate.ratio > bestRatio) {
      bestRatio = candidate.ratio;
      state.plannedAttack = PlannedAttack{candidate.source, candidate.target};
    }
  }
}

}  // namespace conquest
