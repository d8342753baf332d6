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

// The share of continent n held by a side that holds `held` of its countries: held / members in
// single precision, 0 for none. Worked out once, as the same division would at run time.
constexpr int mostMembers = 10;
constexpr auto shareTable = [] {
  std::array<std::array<float, mostMembers + 1>, continentCount> table{};
  for (std::size_t n = 0; n < continents.size(); ++n) {
    for (int held = 1; held <= continents[n].memberCount; ++held) {
      table[n][static_cast<std::size_t>(held)] =
          static_cast<float>(held) / static_cast<float>(continents[n].memberCount);
    }
  }
  return table;
}();
static_assert([] {
  for (const Continent& continent : continents) {
    if (continent.memberCount > mostMembers) return false;
  }
  return true;
}());

}  // namespace

std::optional<std::size_t> focusedContinent(std::uint64_t owned) {
  // The side's share of every continent, in table order.
  std::array<float, continentCount> shares{};
  for (std::size_t n = 0; n < continents.size(); ++n) {
    shares[n] = shareTable[n][static_cast<std::size_t>(countOf(owned & continentMasks[n]))];
  }

  // The largest share short of a whole continent; whole continents take no part. Every share is
  // 0 or more, so a whole continent counts as a share of 0. Chosen with selects: the shares
  // follow the conquests, and no branch could guess them.
  float bestShare = 0;
  for (const float share : shares) {
    const float counted = onlyIf(share != 1, share);
    bestShare = counted > bestShare ? counted : bestShare;
  }
  if (bestShare == 0) return std::nullopt;

  // Of equal shares the highest-numbered continent is chosen.
  std::size_t chosen = 0;
  for (std::size_t n = 0; n < shares.size(); ++n) chosen = shares[n] == bestShare ? n : chosen;
  return chosen;
}

void focusOnSources(ComputerState& state, std::uint64_t members) {
  float bestRatio = 0;
  PlannedAttack planned = state.plannedAttack;
  const int count = std::min(state.candidateCount, candidateCapacity);
  for (int k = 1; k <= count; ++k) {
    const AttackCandidate& candidate = state.candidates[static_cast<std::size_t>(k)];
    const float offered = onlyIf(isMember(members, candidate.source), candidate.ratio);
    const bool better = offered > bestRatio;
    bestRatio = better ? offered : bestRatio;
    planned.source = better ? candidate.source : planned.source;
    planned.target = better ? candidate.target : planned.target;
  }
  state.plannedAttack = planned;
}

void focusContinent(ComputerState& state, const WorldTable& world, Side side) {
  // With no continent to turn to, the survey's plan stands. Otherwise the best attack launched
  // from the chosen continent replaces the plan, whatever its ratio, as long as it is above 0.
  const std::optional<std::size_t> chosen = focusedContinent(countriesOwnedBy(world, side));
  if (chosen) focusOnSources(state, continentMasks[*chosen]);
}

}  // namespace conquest
