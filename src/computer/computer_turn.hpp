#pragma once

#include <string_view>

#include "game/game.hpp"

namespace conquest {

struct SideProfile {
  Side side;
  bool redrawOnEntry;
  int attackRatioTenths;  // 17 for 1.7, 23 for 2.3: tests compare 10 x a with tenths x d exactly
  float minimumArmies;
  float continueAbove;
};

inline constexpr SideProfile sovietBlockProfile{Side::sovietBlock, false, 17, 5, 4};
inline constexpr SideProfile commonMarketProfile{Side::commonMarket, true, 23, 6, 5};

// One whole computer turn; returns at its end.
void computerTurn(Game& game, const SideProfile& profile);

}  // namespace conquest
