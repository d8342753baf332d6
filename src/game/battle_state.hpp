#pragma once

namespace conquest {

// At most this many dice per side and pairs per exchange; armies beyond them wait for the next
// exchange.
inline constexpr int diceCapacity = 1500;

// The battle under way: both counts as the exchanges leave them.
struct BattleState {
  float attackerArmies = 0;
  float defenderArmies = 0;
};

}  // namespace conquest
