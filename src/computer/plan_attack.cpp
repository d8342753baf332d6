// The computer's plan, the way play calls it before every attack. surveyAttacks and focusContinent
// read the rules one step at a time and keep every candidate in the lists; the turn reads only the
// plan and the reinforce target they leave, so this makes those two from the side's countries as
// bits and rates only the candidates that can become the plan.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "compat/bit_cast.hpp"
#include "computer/survey.hpp"
#include "world/adjacency.hpp"
#include "world/continents.hpp"

namespace conquest {

namespace {

constexpr std::size_t slotsPerCountry = 6;

// The neighbours of each country in slot order, the row filled up to six with the country itself.
// A country is never foreign to its owner, so the filling never makes a candidate, and the foreign
// slots of a row are found without a branch on how many neighbours a country has.
using NeighbourRow = std::array<std::uint8_t, slotsPerCountry>;
constexpr std::array<NeighbourRow, recordCount> paddedNeighbours = [] {
  std::array<NeighbourRow, recordCount> rows{};
  for (int country = 1; country <= countryCount; ++country) {
    NeighbourRow& row = rows[static_cast<std::size_t>(country)];
    row.fill(static_cast<std::uint8_t>(country));
    const NeighbourList& list = neighbourLists[static_cast<std::size_t>(country)];
    for (int k = 0; k < list.count; ++k) {
      row[static_cast<std::size_t>(k)] =
          static_cast<std::uint8_t>(list.countries[static_cast<std::size_t>(k)]);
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

// For each country, 1 in the byte of its continent: summed over the side's countries, the bytes
// count how many of each continent it holds (at most 10, so no byte overflows).
constexpr std::array<std::uint64_t, recordCount> continentCounters = [] {
  std::array<std::uint64_t, recordCount> counters{};
  for (std::size_t n = 0; n < continents.size(); ++n) {
    for (int i = 0; i < continents[n].memberCount; ++i) {
      counters[static_cast<std::size_t>(continents[n].members[static_cast<std::size_t>(i)])] =
          std::uint64_t{1} << (8 * n);
    }
  }
  return counters;
}();
static_assert(continentCount <= 8);

// The weakest garrison below 10 among the countries considered, the first of equals; country 0
// while there is none.
struct Weakest {
  float armies = 10;
  int country = 0;

  void consider(bool present, int candidate, float candidateArmies) {
    const bool weaker = present && candidateArmies < armies;
    armies = weaker ? candidateArmies : armies;
    country = weaker ? candidate : country;
  }
};

// The slots of `country`'s row whose neighbour the side owning `mine` does not own, as bits.
unsigned foreignSlots(const NeighbourRow& row, std::uint64_t mine) {
  unsigned slots = 0;
  for (std::size_t k = 0; k < slotsPerCountry; ++k) {
    slots |= static_cast<unsigned>(((mine >> row[k]) & 1u) ^ 1u) << k;
  }
  return slots;
}

// attackRatio's divisor, chosen on the bits with a mask: 1 for a target of 0 (either sign), else
// the target.
float divisorOf(float targetArmies) {
  const auto bits = bitCast<std::uint32_t>(targetArmies);
  const std::uint32_t zero = 0u - static_cast<std::uint32_t>((bits << 1) == 0);
  return bitCast<float>((bits & ~zero) | (bitCast<std::uint32_t>(1.0f) & zero));
}

// The candidate with the best ratio above `floor` among those launched from `sources` (countries
// of `mine`), in list order (by source, then by slot), the first of equals; none if there is none.
PlannedAttack bestAttack(const WorldTable& world, std::uint64_t mine, std::uint64_t sources,
                         float floor) {
  // The attack as the source in the low byte and the target above it: one select a candidate.
  float best = floor;
  int attack = 0;
  for (std::uint64_t rest = sources; rest != 0; rest &= rest - 1) {
    const int country = std::countr_zero(rest);
    const NeighbourRow& row = paddedNeighbours[static_cast<std::size_t>(country)];
    const float armies = world.armies(country);
    for (unsigned slots = foreignSlots(row, mine); slots != 0; slots &= slots - 1) {
      const int neighbour = row[static_cast<std::size_t>(std::countr_zero(slots))];
      const float ratio = armies / divisorOf(world.armies(neighbour));
      // All ones when the ratio is better: masks, not a branch, which the dice would mispredict.
      const int better = -static_cast<int>(ratio > best);
      best = ratio > best ? ratio : best;
      attack ^= (attack ^ (country | neighbour << 8)) & better;
    }
  }
  return {static_cast<float>(attack & 0xFF), static_cast<float>(attack >> 8)};
}

}  // namespace

void planAttack(ComputerState& state, const WorldTable& world, Side side) {
  const std::uint64_t mine = countriesOwnedBy(world, side);

  // The side's countries once: the weakest garrison below 10 (the first of equals) and the count
  // of each continent's countries it holds. Countries 1..22 and 23..43 are searched side by side,
  // so that neither search waits on the other's comparisons: a half already exhausted looks at
  // record 0 (countr_zero gives 64 for no bit, and 64 & 63 is 0), which is never taken and counts
  // for no continent. The low half's weakest stands unless the high half's is weaker.
  constexpr std::uint64_t lowHalf = (std::uint64_t{1} << 23) - 1;
  Weakest low;
  Weakest high;
  std::uint64_t held = 0;
  for (std::uint64_t lowRest = mine & lowHalf, highRest = mine & ~lowHalf;
       (lowRest | highRest) != 0; lowRest &= lowRest - 1, highRest &= highRest - 1) {
    const int lowCountry = std::countr_zero(lowRest) & 63;
    const int highCountry = std::countr_zero(highRest) & 63;
    low.consider(lowRest != 0, lowCountry, world.armies(lowCountry));
    high.consider(highRest != 0, highCountry, world.armies(highCountry));
    held += continentCounters[static_cast<std::size_t>(lowCountry)] +
            continentCounters[static_cast<std::size_t>(highCountry)];
  }
  const int weakestCountry = high.armies < low.armies ? high.country : low.country;
  if (weakestCountry != 0) state.reinforceTarget = static_cast<float>(weakestCountry);

  // The focus's best attack (ratio above 0) from the chosen continent; only when there is none
  // does the survey's own plan stand, the best ratio above 1 anywhere.
  PlannedAttack plan{};
  if (const std::optional<std::size_t> chosen = focusedContinentOfCounts(held)) {
    plan = bestAttack(world, mine, mine & continentMasks[*chosen], 0);
  }
  if (plan.none()) plan = bestAttack(world, mine, mine, 1);
  state.plannedAttack = plan;
}

}  // namespace conquest
