#pragma once

#include <array>

namespace conquest {

// At most this many dice per side and pairs per exchange; armies beyond them wait for the next
// exchange.
inline constexpr int diceCapacity = 1500;

// The battle under way: both counts as the exchanges leave them, and the dice of the last one.
struct BattleState {
  float attackerArmies = 0;
  float defenderArmies = 0;
  std::array<float, diceCapacity + 1> attackerDice{};  // positions 1..1500
  std::array<float, diceCapacity + 1> defenderDice{};
};

}  // namespace conquest
