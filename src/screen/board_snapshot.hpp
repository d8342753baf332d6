#pragma once

#include <array>

namespace conquest {

// What the board drawn reads from the game state: the owner and armies of countries 1..43 (index 0
// unused) and the three tallies. The picture keeps it to draw the board when pixels are wanted.
struct BoardSnapshot {
  std::array<float, 44> owner{};
  std::array<float, 44> armies{};
  float humanCountries = 0;
  float sovietCountries = 0;
  float marketCountries = 0;
};

}  // namespace conquest
