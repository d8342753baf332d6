#include "computer/survey.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "world/adjacency.hpp"
#include "world/continents.hpp"

namespace conquest {

namespace {

// The rating of an attack: source armies over target armies. A target holding exactly 0 armies
// is rated as if it held 1, so nothing is ever divided by zero (and x / 1 is exactly x).
float attackRatio(float sourceArmies, float targetArmies) {
  return sourceArmies / (targetArmies == 0 ? 1.0f : targetArmies);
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

// The built-in map's borders of each country in slot order, empty slots left out, each as the
// country in the low byte and the neighbour in the high byte; the row is filled up to six with
// the country itself. The survey looks at all six slots of each country it holds: a country is
// never foreign to its owner, so the filling never makes a candidate, and the survey needs no
// branch on how many neighbours a country has.
constexpr int neighbourSlots = lastNeighbourSlot - firstNeighbourSlot + 1;
using BorderRow = std::array<std::uint16_t, neighbourSlots>;
constexpr std::uint16_t border(int country, int neighbour) {
  return static_cast<std::uint16_t>(country | neighbour << 8);
}
constexpr std::array<BorderRow, recordCount> builtInBorders = [] {
  std::array<BorderRow, recordCount> rows{};
  for (int country = 1; country <= countryCount; ++country) {
    BorderRow& row = rows[static_cast<std::size_t>(country)];
    row.fill(border(country, country));
    std::size_t filled = 0;
    for (int slot = firstNeighbourSlot; slot <= lastNeighbourSlot; ++slot) {
      const float neighbour =
          adjacencyData[static_cast<std::size_t>(country - 1)][static_cast<std::size_t>(slot - 1)];
      if (neighbour != 0) row[filled++] = border(country, static_cast<int>(neighbour));
    }
  }
  return rows;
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

// The survey of a world with the built-in map, as the general loop below would make it.
//
// Which neighbours are foreign follows the dice and the deal, so no branch could guess it. The
// candidates are first gathered branch-free: every neighbour is written at the end of the list
// and the count moves on only for a foreign one. They are then rated in one pass.
//
// When `focus` holds the countries of the continent the focus turns to, the best candidate
// launched from one of them (ratio above 0, the first of equals) is weighed in that pass, with
// selects rather than branches, and replaces the survey's plan, as focusOnSources would.
void surveyBuiltInMap(ComputerState& state, const WorldTable& world, std::uint64_t mine,
                      std::uint64_t focus, int& ownedCount, int& candidateCount) {
  // Room for every border a side can face, plus the six slots written after the last candidate.
  std::array<std::uint16_t, candidateCapacity + neighbourSlots> borders;
  int found = 0;
  float weakest = 10;
  int weakestCountry = 0;
  for (std::uint64_t rest = mine; rest != 0; rest &= rest - 1) {
    const int country = std::countr_zero(rest);
    state.owned[static_cast<std::size_t>(++ownedCount)] = static_cast<float>(country);
    // The weakest garrison below 10, the first of equals.
    const float armies = world.armies(country);
    const bool weaker = armies < weakest;
    weakest = weaker ? armies : weakest;
    weakestCountry = weaker ? country : weakestCountry;
    const BorderRow& row = builtInBorders[static_cast<std::size_t>(country)];
    // The six slots written out, so that no loop is left to run.
    [&]<std::size_t... slot>(std::index_sequence<slot...>) {
      ((borders[static_cast<std::size_t>(found)] = row[slot],
        found += static_cast<int>(((mine >> (row[slot] >> 8)) & 1u) ^ 1u)),
       ...);
    }
    (std::make_index_sequence<neighbourSlots>{});
    // Never taken: the 80 borders of the map cannot all divide one side from the others.
    if (found > candidateCapacity) found = candidateCapacity;
  }
  if (weakestCountry != 0) state.reinforceTarget = static_cast<float>(weakestCountry);

  // The candidates rated, and the focus's best among them weighed as they are.
  float focusBest = 0;
  int focusCandidate = 0;
  for (int k = 0; k < found; ++k) {
    const int source = borders[static_cast<std::size_t>(k)] & 0xFF;
    const int target = borders[static_cast<std::size_t>(k)] >> 8;
    const float ratio = attackRatio(world.armies(source), world.armies(target));
    state.candidates[static_cast<std::size_t>(k + 1)] = {static_cast<float>(source),
                                                         static_cast<float>(target), ratio};
    const float offered = onlyIf(((focus >> source) & 1u) != 0, ratio);
    const bool focusBetter = offered > focusBest;
    focusBest = focusBetter ? offered : focusBest;
    focusCandidate = focusBetter ? k + 1 : focusCandidate;
  }
  candidateCount = found;

  // The survey's own plan, the best ratio above 1 (the first of equals), matters only when the
  // focus finds nothing to replace it with: nearly never, as the continent the focus turns to is
  // one the side holds only part of.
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
  if (planned != 0) {
    const AttackCandidate& attack = state.candidates[static_cast<std::size_t>(planned)];
    state.plannedAttack = PlannedAttack{attack.source, attack.target};
  }
}

// The survey of `side`, which owns `mine`; then, when `focus` is given, the focus on the
// countries it holds.
void survey(ComputerState& state, const WorldTable& world, Side side, std::uint64_t mine,
            std::optional<std::uint64_t> focus) {
  // Positions beyond the counts are always 0, so only those the last survey filled and this one
  // does not refill are cleared, at the end. The counts are kept in locals while the lists fill.
  const int oldOwnedCount = std::min(state.ownedCount, ownedCapacity);
  const int oldCandidateCount = std::min(state.candidateCount, candidateCapacity);
  const float own = code(side);

  int ownedCount = 0;
  int candidateCount = 0;
  state.plannedAttack = PlannedAttack{};
  const bool builtInMap = hasBuiltInMap(world);
  if (builtInMap) {
    surveyBuiltInMap(state, world, mine, focus.value_or(0), ownedCount, candidateCount);
  } else {
    for (std::uint64_t rest = mine; rest != 0; rest &= rest - 1) {
      state.owned[static_cast<std::size_t>(++ownedCount)] =
          static_cast<float>(std::countr_zero(rest));
    }
    // The weakest garrison below 10 becomes the reinforce target (the first of equals); the
    // target is left as it was when every own country holds 10 or more. Of the candidates, the
    // best ratio above 1 is planned; of equal ratios the first in list order.
    float weakest = 10;
    float best = 1;
    for (int i = 1; i <= ownedCount; ++i) {
      const int country = static_cast<int>(state.owned[static_cast<std::size_t>(i)]);
      const float armies = world.armies(country);
      if (armies < weakest) {
        weakest = armies;
        state.reinforceTarget = static_cast<float>(country);
      }
      // One candidate per foreign neighbour, in the order of the neighbour slots. The list has
      // room for every border of the map, so no candidate is dropped.
      for (int slot = firstNeighbourSlot; slot <= lastNeighbourSlot; ++slot) {
        if (world.neighbour(country, slot) == 0) continue;  // an empty slot, skipped at once
        const auto neighbour = countryIndex(world.neighbour(country, slot));
        if (!neighbour || *neighbour == 0) continue;
        if (world.owner(*neighbour) == own) continue;
        if (candidateCount == candidateCapacity) continue;  // cannot happen on a real map
        const float ratio = attackRatio(armies, world.armies(*neighbour));
        const AttackCandidate candidate{static_cast<float>(country), static_cast<float>(*neighbour),
                                        ratio};
        state.candidates[static_cast<std::size_t>(++candidateCount)] = candidate;
        if (ratio > best) {
          best = ratio;
          state.plannedAttack = PlannedAttack{candidate.source, candidate.target};
        }
      }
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
  if (focus && !builtInMap) focusOnSources(state, *focus);
}

}  // namespace

void surveyAttacks(ComputerState& state, const WorldTable& world, Side side) {
  survey(state, world, side, countriesOwnedBy(world, side), std::nullopt);
}

void planAttack(ComputerState& state, const WorldTable& world, Side side) {
  const std::uint64_t mine = countriesOwnedBy(world, side);
  const std::optional<std::size_t> chosen = focusedContinent(mine);
  // With no continent to turn to, the focus leaves the survey's plan as it is: as if it turned to
  // a continent holding no candidate's source.
  survey(state, world, side, mine, chosen ? continentMasks[*chosen] : std::uint64_t{0});
}

}  // namespace conquest
