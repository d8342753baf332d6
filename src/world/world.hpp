#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "random/random.hpp"

namespace conquest {

// The stored codes of the three sides.
enum class Side { commonMarket = 0, human = 1, sovietBlock = 2 };

inline constexpr float code(Side side) {
  return static_cast<float>(side);
}

inline constexpr int countryCount = 43;  // countries 1..43; record 0 is no country
inline constexpr int recordCount = 44;
inline constexpr int slotCount = 9;  // slot 0 unused, 1 owner, 2 armies, 3..8 neighbours
inline constexpr int ownerSlot = 1;
inline constexpr int armiesSlot = 2;
inline constexpr int firstNeighbourSlot = 3;
inline constexpr int lastNeighbourSlot = 8;

// world[slot][country]: 9 x 44 single-precision cells, all 0 at program start.
struct WorldTable {
  std::array<std::array<float, recordCount>, slotCount> cell{};

  float& owner(int country) { return cell[ownerSlot][static_cast<std::size_t>(country)]; }
  float owner(int country) const { return cell[ownerSlot][static_cast<std::size_t>(country)]; }
  float& armies(int country) { return cell[armiesSlot][static_cast<std::size_t>(country)]; }
  float armies(int country) const { return cell[armiesSlot][static_cast<std::size_t>(country)]; }
  float neighbour(int country, int slot) const {
    return cell[static_cast<std::size_t>(slot)][static_cast<std::size_t>(country)];
  }
};

// The countries 1..43 that `side` owns, as bit `country` of the mask (bit 0 is never set). Each
// bit is its own comparison at a fixed place, written out, so none waits on another.
inline std::uint64_t countriesOwnedByEachBit(const WorldTable& world, Side side) {
  const float own = code(side);
  const auto& owners = world.cell[ownerSlot];
  return [&]<std::size_t... index>(std::index_sequence<index...>) {
    return ((std::uint64_t{owners[index + 1] == own} << (index + 1)) | ...);
  }
  (std::make_index_sequence<countryCount>{});
}

// The same mask. Where the processor compares four single-precision values at once (every x86-64
// build), the 44 records go four at a time, each comparison the same ordered equality (+0 equals
// -0, a NaN equals nothing) with its results gathered as bits; elsewhere countriesOwnedByEachBit.
inline std::uint64_t countriesOwnedBy(const WorldTable& world, Side side) {
#if defined(__SSE2__)
  static_assert(recordCount % 4 == 0);
  const __m128 own = _mm_set1_ps(code(side));
  const float* owners = world.cell[ownerSlot].data();
  std::uint64_t bits = 0;
  for (int group = 0; group < recordCount / 4; ++group) {
    const __m128 same = _mm_cmpeq_ps(_mm_loadu_ps(owners + 4 * group), own);
    bits |= static_cast<std::uint64_t>(_mm_movemask_ps(same)) << (4 * group);
  }
  return bits & ~std::uint64_t{1};  // record 0 is no country
#else
  return countriesOwnedByEachBit(world, side);
#endif
}

// The three counts of owned countries, held as reals like every game quantity.
struct SideTally {
  float humanCountries = 0;
  float sovietCountries = 0;
  float marketCountries = 0;

  float& of(Side side);
  float of(Side side) const;
};

// A number used as a country index: rounded to the nearest whole number, ties to even. A number
// that is not finite or rounds outside 0..43 addresses no country, so nothing outside the table is
// ever read or written through it.
// Inline, as the computer's survey calls it for every border it looks at.
inline std::optional<int> countryIndex(float number) {
  // A whole number 0..43, nearly every call (the neighbour slots hold nothing else), needs no
  // rounding; the conversion is safe inside that range.
  if (number >= 0.0f && number <= static_cast<float>(countryCount)) {
    const int whole = static_cast<int>(number);
    if (static_cast<float>(whole) == number) return whole;
  }
  // Not finite, or outside 0..43 after rounding: no country (checked before any conversion).
  if (!std::isfinite(number)) return std::nullopt;
  const float rounded = std::nearbyint(number);  // ties to even in the default rounding mode
  if (!(rounded >= 0.0f && rounded <= static_cast<float>(countryCount))) return std::nullopt;
  return static_cast<int>(rounded);
}

// The side whose stored code `owner` is, compared exactly (+0 and -0 are both the Common Market's
// code); none for any other value. Callers that need a side for every code say which they take.
inline std::optional<Side> sideOf(float owner) {
  if (owner == code(Side::human)) return Side::human;
  if (owner == code(Side::sovietBlock)) return Side::sovietBlock;
  if (owner == code(Side::commonMarket)) return Side::commonMarket;
  return std::nullopt;
}

// The owner of the addressed country, or no side at all (-1) for a number that addresses none.
float ownerOf(const WorldTable& world, float number);
// Whether `target`, compared as typed, is one of the neighbours of the country `source`
// addresses.
bool isNeighbour(float source, float target);

// Fills slots 1..8 of records 1..43 from the built-in adjacency data.
void loadWorldData(WorldTable& world);
// Deals countries to the human and the Soviet Block with 37 draws; the rest stays Common Market.
void dealCountries(WorldTable& world, RandomGenerator& random);
// Adds the owned-country counts of countries 1..43 to the tally.
void countTallies(const WorldTable& world, SideTally& tally);
// Sets the armies of countries 1..43 to 2 + floor(4u), in country order.
void placeStartingArmies(WorldTable& world, RandomGenerator& random);

}  // namespace conquest
