#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "world/bit_count.hpp"
#include "world/continents.hpp"

namespace conquest {

// The number of each continent's countries a side holds, continent n's in the four bits from
// heldCountBits * n up: at most 10, which four bits hold.
inline constexpr int heldCountBits = 4;
static_assert(heldCountBits * continentCount <= 32);

// The number of each continent's countries among `owned` (as countriesOwnedBy gives it).
inline std::uint32_t continentCounts(std::uint64_t owned) {
  std::uint32_t held = 0;
  for (std::size_t n = 0; n < continents.size(); ++n) {
    held |= static_cast<std::uint32_t>(countBits(owned & continentMasks[n])) << (heldCountBits * n);
  }
  return held;
}

namespace focusDetail {

// Shares are compared in 280ths, 280 being a multiple of every continent's size (4, 7, 8 and
// 10): whole numbers, exactly as the fractions compare. Single-precision shares compare the same
// way too: two different fractions with denominators up to 10 differ by at least 1/100, far more
// than their rounding.
inline constexpr int shareUnits = 280;
static_assert([] {
  for (const Continent& continent : continents) {
    if (continent.memberCount < 1 || shareUnits % continent.memberCount != 0) return false;
  }
  return true;
}());

// The key of each count 0..15 a side can hold of each continent: its share in 280ths times 8,
// plus the continent's number, where the focus turns (some held, short of the whole continent),
// and 0 where it never does. The largest key is the largest share, and of equal shares the
// highest-numbered continent's. A count above 10 is taken as 10.
inline constexpr int keyedContinents = 8;
static_assert(continentCount <= keyedContinents);
inline constexpr std::array<std::array<int, 16>, continentCount> focusKeys = [] {
  std::array<std::array<int, 16>, continentCount> keys{};
  for (std::size_t n = 0; n < continents.size(); ++n) {
    for (int count = 0; count < 16; ++count) {
      const int held = std::min(count, 10);
      const bool turnsTo = held > 0 && held < continents[n].memberCount;
      keys[n][static_cast<std::size_t>(count)] =
          turnsTo ? held * (shareUnits / continents[n].memberCount) * keyedContinents +
                        static_cast<int>(n)
                  : 0;
    }
  }
  return keys;
}();

}  // namespace focusDetail

// The continent the focus turns to for a side holding `held` of each continent, as
// continentCounts counts them: the largest share short of a whole continent, of equal shares the
// highest-numbered continent; none when the side holds nothing or only whole continents. Inline,
// so that the plan reads the choice in registers rather than through a returned optional.
inline std::optional<std::size_t> focusedContinentOfCounts(std::uint32_t held) {
  // The largest key by maxima rather than branches: which continents the side holds a part of
  // follows the dice.
  int best = 0;
  for (std::size_t n = 0; n < continents.size(); ++n) {
    best = std::max(best, focusDetail::focusKeys[n][(held >> (heldCountBits * n)) & 15u]);
  }
  if (best == 0) return std::nullopt;
  return static_cast<std::size_t>(best % focusDetail::keyedContinents);
}

}  // namespace conquest
