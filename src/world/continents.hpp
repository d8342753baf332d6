#pragma once

#include <array>
#include <cstdint>

namespace conquest {

struct Continent {
  std::array<int, 10> members;  // the first memberCount entries are used
  int memberCount;
  float bonus;
};

inline constexpr int continentCount = 6;

// The six continents in table order; they partition countries 1..43.
inline constexpr std::array<Continent, continentCount> continents{{
    {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 6},
    {{11, 12, 13, 14}, 4, 2},
    {{15, 16, 21, 22, 23, 29, 30}, 7, 5},
    {{17, 18, 19, 20, 24, 25, 26, 27, 28, 31}, 10, 7},
    {{32, 33, 36, 37, 38, 41, 42, 43}, 8, 5},
    {{34, 35, 39, 40}, 4, 2},
}};

// The members of each continent as bit `country` of a mask, in table order.
inline constexpr std::array<std::uint64_t, continentCount> continentMasks = [] {
  std::array<std::uint64_t, continentCount> masks{};
  for (std::size_t n = 0; n < continents.size(); ++n) {
    for (int i = 0; i < continents[n].memberCount; ++i) {
      masks[n] |= std::uint64_t{1} << continents[n].members[static_cast<std::size_t>(i)];
    }
  }
  return masks;
}();

}  // namespace conquest
