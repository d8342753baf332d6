// The computer's plan in one pass, the way play calls it before every attack. surveyAttacks and
// focusContinent read the rules one step at a time; this makes the same state from the side's
// countries as bits, without a branch on anything the dice or the deal decide.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "computer/survey.hpp"
#include "world/adjacency.hpp"
#include "world/continents.hpp"

namespace conquest {

namespace {

constexpr std::size_t slotsPerCountry = 6;

// A border as the country in the low byte and its neighbour in the high byte.
constexpr std::uint16_t border(int country, int neighbour) {
  return static_cast<std::uint16_t>(country | neighbour << 8);
}

// The borders of each country in slot order, the row filled up to six with the country itself.
// A country is never foreign to its owner, so the filling never makes a candidate, and the
// gathering below needs no branch on how many neighbours a country has.
using BorderRow = std::array<std::uint16_t, slotsPerCountry>;
constexpr std::array<BorderRow, recordCount> paddedBorders = [] {
  std::array<BorderRow, recordCount> rows{};
  for (int country = 1; country <= countryCount; ++country) {
    BorderRow& row = rows[static_cast<std::size_t>(country)];
    row.fill(border(country, country));
    const NeighbourList& list = neighbourLists[static_cast<std::size_t>(country)];
    for (int k = 0; k < list.count; ++k) {
      row[static_cast<std::size_t>(k)] =
          border(country, list.countries[static_cast<std::size_t>(k)]);
    }
  }
  return rows;
}();
static_assert([] {
  for (const NeighbourList& list : neighbourLists) {
    if (list.count > static_cast<int>(slotsPerCountry)) return false;
  }
  return true;
}());

static_assert(countryCount <= ownedCapacity);
static_assert(borderCount <= candidateCapacity);

// A position count as stored, bounded to the list's room.
int storedCount(int count, int capacity) {
  return std::clamp(count, 0, capacity);
}

}  // namespace

void planAttack(ComputerState& state, const WorldTable& world, Side side) {
  const std::uint64_t mine = countriesOwnedBy(world, side);
  const std::optional<std::size_t> chosen = focusedContinent(mine);
  // With no continent to turn to, the focus keeps the survey's plan: as if it turned to a
  // continent that launches no candidate.
  const std::uint64_t focus = chosen ? continentMasks[*chosen] : 0;

  // The lists' positions beyond their counts are always 0, so only those the last plan filled and
  // this one does not refill are cleared, at the end.
  const int oldOwnedCount = storedCount(state.ownedCount, ownedCapacity);
  const int oldCandidateCount = storedCount(state.candidateCount, candidateCapacity);

  // The side's countries in number order, the weakest garrison below 10 (the first of equals),
  // and every border slot of theirs: each is written at the end of the list, and the count moves
  // on only for a foreign neighbour. Room for every border plus the six slots written after the
  // last candidate.
  std::array<std::uint16_t, candidateCapacity + slotsPerCountry> borders;
  int found = 0;
  int ownedCount = 0;
  float weakest = 10;
  int weakestCountry = 0;
  for (std::uint64_t rest = mine; rest != 0; rest &= rest - 1) {
    const int country = std::countr_zero(rest);
    state.owned[static_cast<std::size_t>(++ownedCount)] = static_cast<float>(country);
    const float armies = world.armies(country);
    const bool weaker = armies < weakest;
    weakest = weaker ? armies : weakest;
    weakestCountry = weaker ? country : weakestCountry;
    // Each slot's place is the count so far plus the foreign slots before it in the row, so only
    // the row's total waits on the rows before.
    const BorderRow& row = paddedBorders[static_cast<std::size_t>(country)];
    int before = 0;
    [&]<std::size_t... slot>(std::index_sequence<slot...>) {
      ((borders[static_cast<std::size_t>(found + before)] = row[slot],
        before += static_cast<int>(((mine >> (row[slot] >> 8)) & 1u) ^ 1u)),
       ...);
    }
    (std::make_index_sequence<slotsPerCountry>{});
    found += before;
  }
  if (weakestCountry != 0) state.reinforceTarget = static_cast<float>(weakestCountry);

  // The candidates rated, and the focus's best among them (ratio above 0, launched from the
  // chosen continent, the first of equals) weighed as they are, with selects.
  float focusBest = 0;
  int focusCandidate = 0;
  for (int k = 0; k < found; ++k) {
    const int source = borders[static_cast<std::size_t>(k)] & 0xFF;
    const int target = borders[static_cast<std::size_t>(k)] >> 8;
    const float ratio = attackRatio(world.armies(source), world.armies(target));
    state.candidates[static_cast<std::size_t>(k + 1)] = {static_cast<float>(source),
                                                         static_cast<float>(target), ratio};
    const bool better = ((focus >> source) & 1u) != 0 && ratio > focusBest;
    focusBest = better ? ratio : focusBest;
    focusCandidate = better ? k + 1 : focusCandidate;
  }

  // The survey's own plan, the best ratio above 1 (the first of equals), stands only when the
  // focus finds nothing to replace it: nearly never, so it is sought only then.
  int planned = focusCandidate;
  if (planned == 0) {
    float best = 1;
    for (int k = 1; k <= found; ++k) {
      const float ratio = state.candidates[static_cast<std::size_t>(k)].ratio;
      if (ratio > best) {
        best = ratio;
        planned = k;
      }
    }
  }
  state.plannedAttack = PlannedAttack{};
  if (planned != 0) {
    const AttackCandidate& attack = state.candidates[static_cast<std::size_t>(planned)];
    state.plannedAttack = PlannedAttack{attack.source, attack.target};
  }

  for (int i = ownedCount + 1; i <= oldOwnedCount; ++i)
    state.owned[static_cast<std::size_t>(i)] = 0;
  for (int k = found + 1; k <= oldCandidateCount; ++k) {
    state.candidates[static_cast<std::size_t>(k)] = AttackCandidate{};
  }
  state.ownedCount = ownedCount;
  state.candidateCount = found;
}

}  // namespace conquest
