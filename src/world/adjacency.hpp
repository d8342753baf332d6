#pragma once

#include <array>
#include <span>

namespace conquest {

// The built-in adjacency data: row k for country k, the 8 values of slots 1..8 (owner, armies,
// then neighbour slots 3..8; 0 marks an empty slot). Row 40 lists 39 before 35.
inline constexpr std::array<std::array<float, 8>, 43> adjacencyData{{
    {0, 0, 2, 20, 0, 0, 0, 0},       // 1
    {0, 0, 1, 3, 5, 0, 0, 0},        // 2
    {0, 0, 2, 4, 5, 6, 0, 0},        // 3
    {0, 0, 3, 6, 7, 15, 0, 0},       // 4
    {0, 0, 2, 3, 6, 8, 0, 0},        // 5
    {0, 0, 3, 4, 5, 7, 8, 9},        // 6
    {0, 0, 4, 6, 9, 0, 0, 0},        // 7
    {0, 0, 5, 6, 9, 10, 0, 0},       // 8
    {0, 0, 6, 7, 8, 10, 0, 0},       // 9
    {0, 0, 8, 9, 12, 0, 0, 0},       // 10
    {0, 0, 12, 13, 0, 0, 0, 0},      // 11
    {0, 0, 10, 11, 13, 14, 0, 0},    // 12
    {0, 0, 11, 12, 14, 0, 0, 0},     // 13
    {0, 0, 12, 13, 43, 0, 0, 0},     // 14
    {0, 0, 4, 16, 21, 22, 0, 0},     // 15
    {0, 0, 15, 17, 22, 23, 0, 0},    // 16
    {0, 0, 16, 18, 23, 24, 25, 0},   // 17
    {0, 0, 17, 19, 25, 26, 27, 0},   // 18
    {0, 0, 18, 20, 27, 0, 0, 0},     // 19
    {0, 0, 1, 19, 27, 28, 35, 0},    // 20
    {0, 0, 15, 22, 29, 0, 0, 0},     // 21
    {0, 0, 15, 16, 21, 23, 29, 30},  // 22
    {0, 0, 16, 17, 22, 24, 30, 0},   // 23
    {0, 0, 17, 23, 25, 30, 33, 0},   // 24
    {0, 0, 17, 18, 24, 26, 0, 0},    // 25
    {0, 0, 18, 25, 27, 28, 31, 0},   // 26
    {0, 0, 18, 19, 20, 26, 28, 0},   // 27
    {0, 0, 20, 26, 27, 31, 0, 0},    // 28
    {0, 0, 21, 22, 30, 32, 0, 0},    // 29
    {0, 0, 22, 23, 24, 29, 33, 0},   // 30
    {0, 0, 26, 28, 34, 0, 0, 0},     // 31
    {0, 0, 29, 33, 36, 0, 0, 0},     // 32
    {0, 0, 24, 30, 32, 36, 37, 38},  // 33
    {0, 0, 31, 35, 39, 0, 0, 0},     // 34
    {0, 0, 20, 34, 40, 0, 0, 0},     // 35
    {0, 0, 32, 33, 37, 0, 0, 0},     // 36
    {0, 0, 33, 36, 38, 41, 42, 0},   // 37
    {0, 0, 33, 37, 0, 0, 0, 0},      // 38
    {0, 0, 34, 40, 0, 0, 0, 0},      // 39
    {0, 0, 39, 35, 0, 0, 0, 0},      // 40
    {0, 0, 37, 42, 43, 0, 0, 0},     // 41
    {0, 0, 37, 41, 0, 0, 0, 0},      // 42
    {0, 0, 14, 41, 0, 0, 0, 0},      // 43
}};

// The neighbours of each country, which never change: the built-in data's neighbour slots in slot
// order, the empty slots left out. Record 0, no country, has none. The world table's neighbour
// slots are loaded from the same data and only ever hold it, so the game reads neighbours here
// (through neighboursOf, borders and the computer's masks made from these lists), as the view does
// for what the front ends show; no front end reads them itself.
struct NeighbourList {
  std::array<int, 6> countries{};
  int count = 0;
};

inline constexpr std::array<NeighbourList, 44> neighbourLists = [] {
  std::array<NeighbourList, 44> lists{};
  for (std::size_t country = 1; country < lists.size(); ++country) {
    NeighbourList& list = lists[country];
    for (std::size_t slot = 3; slot <= 8; ++slot) {
      const float neighbour = adjacencyData[country - 1][slot - 1];
      if (neighbour != 0)
        list.countries[static_cast<std::size_t>(list.count++)] = static_cast<int>(neighbour);
    }
  }
  return lists;
}();

// The borders of the map: a side faces each at most once, from the end it holds.
inline constexpr int borderCount = [] {
  int ends = 0;
  for (const NeighbourList& list : neighbourLists) ends += list.count;
  return ends / 2;
}();

// Every neighbour in the data is a whole country number 1..43, so the lists hold it exactly.
static_assert([] {
  for (const auto& row : adjacencyData) {
    for (std::size_t slot = 3; slot <= 8; ++slot) {
      const float neighbour = row[slot - 1];
      if (neighbour == 0) continue;
      if (neighbour < 1 || neighbour > 43) return false;
      if (static_cast<float>(static_cast<int>(neighbour)) != neighbour) return false;
    }
  }
  return true;
}());

// The neighbours of `country` 0..43, in slot order.
inline std::span<const int> neighboursOf(int country) {
  const NeighbourList& list = neighbourLists[static_cast<std::size_t>(country)];
  return {list.countries.data(), static_cast<std::size_t>(list.count)};
}

}  // namespace conquest
