#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "computer/focus_choice.hpp"
#include "world/continents.hpp"
#include "world/world.hpp"

namespace conquest {

// What the plan reads of a side's countries before it rates any attack.
struct SideScan {
  std::uint64_t owned = 0;  // the side's countries, as countriesOwnedBy gives them
  int weakest = 0;          // the weakest garrison below 10, the first of equals; 0 for none
  std::uint32_t held = 0;   // how many of each continent's countries it holds, as continentCounts
};

namespace sideScanDetail {

// For each country, 1 in its continent's count: summed over the side's countries, they count how
// many of each continent it holds as continentCounts does (at most 10, so no count overflows).
inline constexpr std::array<std::uint32_t, recordCount> continentCounters = [] {
  std::array<std::uint32_t, recordCount> counters{};
  for (std::size_t n = 0; n < continents.size(); ++n) {
    for (int i = 0; i < continents[n].memberCount; ++i) {
      counters[static_cast<std::size_t>(continents[n].members[static_cast<std::size_t>(i)])] =
          std::uint32_t{1} << (heldCountBits * n);
    }
  }
  return counters;
}();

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

}  // namespace sideScanDetail

// The scan over the side's countries one at a time: the plain path, which builds without four-wide
// comparisons (the browser's) take and the test holds scanSide to. Countries 1..22 and 23..43 are
// searched side by side, so that neither search waits on the other's comparisons: a half already
// exhausted looks at record 0 (countr_zero gives 64 for no bit, and 64 & 63 is 0), which is never
// taken and counts for no continent. The low half's weakest stands unless the high half's is
// weaker.
inline SideScan scanSideEachCountry(const WorldTable& world, Side side) {
  using sideScanDetail::continentCounters;
  SideScan scan;
  scan.owned = countriesOwnedBy(world, side);
  constexpr std::uint64_t lowHalf = (std::uint64_t{1} << 23) - 1;
  sideScanDetail::Weakest low;
  sideScanDetail::Weakest high;
  for (std::uint64_t lowRest = scan.owned & lowHalf, highRest = scan.owned & ~lowHalf;
       (lowRest | highRest) != 0; lowRest &= lowRest - 1, highRest &= highRest - 1) {
    const int lowCountry = std::countr_zero(lowRest) & 63;
    const int highCountry = std::countr_zero(highRest) & 63;
    low.consider(lowRest != 0, lowCountry, world.armies(lowCountry));
    high.consider(highRest != 0, highCountry, world.armies(highCountry));
    scan.held += continentCounters[static_cast<std::size_t>(lowCountry)] +
                 continentCounters[static_cast<std::size_t>(highCountry)];
  }
  scan.weakest = high.armies < low.armies ? high.country : low.country;
  return scan;
}

#if defined(__SSE2__)

namespace sideScanDetail {

constexpr int groupCount = recordCount / 4;
static_assert(recordCount % 4 == 0);

// For record 4 * group + lane, its country's counter (none for record 0), lane by lane.
inline constexpr std::array<std::array<std::uint32_t, 4>, groupCount> continentTallies = [] {
  std::array<std::array<std::uint32_t, 4>, groupCount> tallies{};
  for (std::size_t record = 0; record < continentCounters.size(); ++record) {
    tallies[record / 4][record % 4] = continentCounters[record];
  }
  return tallies;
}();

}  // namespace sideScanDetail

// The bits of 44 lane masks (all ones or all zeros), record 4 * group + lane as bit record: four
// groups narrowed to one byte a lane, then gathered sixteen bits at once.
inline std::uint64_t bitsOfLanes(const __m128i (&masks)[sideScanDetail::groupCount]) {
  using sideScanDetail::groupCount;
  const auto lanes = [&](int group) {
    return group < groupCount ? masks[group] : _mm_setzero_si128();
  };
  std::uint64_t bits = 0;
  for (int block = 0; 4 * block < groupCount; ++block) {
    const int first = 4 * block;
    const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(lanes(first), lanes(first + 1)),
                                          _mm_packs_epi32(lanes(first + 2), lanes(first + 3)));
    bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(bytes)))
            << (16 * block);
  }
  return bits;
}

// The same scan four records at a time, every record at once rather than the side's countries one
// by one. Each group compares its owners as countriesOwnedBy does (a record is the side's when its
// owner equals the side's code; the inverse comparison is true for every other record, NaN
// included) and keeps the armies of the side's countries, NaN elsewhere (the inverse comparison's
// bits). _mm_min_ps(kept, least) is kept < least ? kept : least, exactly the comparison of the
// search one by one, so a NaN, or an equal value of either sign, leaves the least as it was; two
// running minima from 10, each never NaN, halve the chain of minima and then meet. The weakest is
// the first record whose kept armies equal the least (+0 equals -0: the first of equals in either
// sign), unless that least is 10, which no garrison below 10 has. The continents are counted by
// adding the counter of each country held, lane by lane and then the four lanes.
inline SideScan scanSide(const WorldTable& world, Side side) {
  using sideScanDetail::groupCount;
  const __m128 own = _mm_set1_ps(code(side));
  const float* owners = world.cell[ownerSlot].data();
  const float* armies = world.cell[armiesSlot].data();
  // Plain arrays: std::array would drop the vector types' alignment attribute.
  __m128i others[groupCount];
  __m128 kept[groupCount];
  __m128 least[2] = {_mm_set1_ps(10), _mm_set1_ps(10)};
  __m128i tally = _mm_setzero_si128();
  for (int group = 0; group < groupCount; ++group) {
    __m128i other = _mm_castps_si128(_mm_cmpneq_ps(_mm_loadu_ps(owners + 4 * group), own));
    // Record 0 is no country.
    if (group == 0) other = _mm_or_si128(other, _mm_setr_epi32(-1, 0, 0, 0));
    others[group] = other;
    kept[group] = _mm_or_ps(_mm_loadu_ps(armies + 4 * group), _mm_castsi128_ps(other));
    least[group % 2] = _mm_min_ps(kept[group], least[group % 2]);
    const __m128i counters = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
        sideScanDetail::continentTallies[static_cast<std::size_t>(group)].data()));
    tally = _mm_add_epi32(tally, _mm_andnot_si128(other, counters));
  }
  constexpr std::uint64_t records = (std::uint64_t{1} << recordCount) - 1;
  SideScan scan;
  scan.owned = ~bitsOfLanes(others) & records;

  __m128 lowest = _mm_min_ps(least[0], least[1]);
  lowest = _mm_min_ps(lowest, _mm_shuffle_ps(lowest, lowest, _MM_SHUFFLE(1, 0, 3, 2)));
  lowest = _mm_min_ps(lowest, _mm_shuffle_ps(lowest, lowest, _MM_SHUFFLE(2, 3, 0, 1)));
  __m128i equal[groupCount];
  for (int group = 0; group < groupCount; ++group) {
    equal[group] = _mm_castps_si128(_mm_cmpeq_ps(kept[group], lowest));
  }
  scan.weakest = _mm_cvtss_f32(lowest) < 10 ? std::countr_zero(bitsOfLanes(equal)) : 0;

  tally = _mm_add_epi32(tally, _mm_shuffle_epi32(tally, _MM_SHUFFLE(1, 0, 3, 2)));
  tally = _mm_add_epi32(tally, _mm_shuffle_epi32(tally, _MM_SHUFFLE(2, 3, 0, 1)));
  scan.held = static_cast<std::uint32_t>(_mm_cvtsi128_si32(tally));
  return scan;
}

#else

inline SideScan scanSide(const WorldTable& world, Side side) {
  return scanSideEachCountry(world, side);
}

#endif

// The bonuses of the continents a side holds whole when it holds `held` of each (as
// continentCounts counts them), added in continent order as continentBonus adds them.
inline float continentBonusOfCounts(std::uint32_t held) {
  float sum = 0;
  for (std::size_t n = 0; n < continents.size(); ++n) {
    const auto count = static_cast<int>((held >> (heldCountBits * n)) & 15u);
    if (count == continents[n].memberCount) sum += continents[n].bonus;
  }
  return sum;
}

// The scan of the side after its attack from `source` (one of its countries) on `target`, made
// from the scan before it: those two records are all the attack changed, and the target is the
// side's now if it fell. So scanSide would give the same: the countries and the counts gain the
// target, and the weakest garrison is the one before, unless the source or the target is weaker
// (the first of equals), or a full scan where the weakest was the source, which may have grown.
inline void rescanAfterAttack(SideScan& scan, const WorldTable& world, Side side, int source,
                              int target) {
  const bool conquered = world.owner(target) == code(side);
  if (conquered) {
    scan.owned |= std::uint64_t{1} << target;
    scan.held += sideScanDetail::continentCounters[static_cast<std::size_t>(target)];
  }
  if (scan.weakest == source || scan.weakest == target) {
    scan = scanSide(world, side);
    return;
  }
  float least = scan.weakest != 0 ? world.armies(scan.weakest) : 10;
  const auto consider = [&](int country) {
    const float armies = world.armies(country);
    if (armies < least || (armies == least && country < scan.weakest)) {
      least = armies;
      scan.weakest = country;
    }
  };
  consider(source);
  if (conquered) consider(target);
}

}  // namespace conquest
