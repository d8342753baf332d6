#include "odds/exchange_loss.hpp"

#include <cmath>

#include "game/battle_state.hpp"

namespace conquest {

double exchangeLossChance(double attackers, double defenders) {
  // A count that is not a number rolls nothing and meets no pair; one below 1 rolls no die.
  if (!(attackers >= 1) || !(defenders >= attackers)) return 0;
  // The pairs lose at most the capacity's armies: a larger count cannot fall in one exchange.
  if (attackers > diceCapacity || std::floor(attackers) != attackers) return 0;
  // Every one of the attackers' pairs lost: (21/36)^attackers, a product of at most 1500 factors.
  double chance = 1;
  for (int pair = 0; pair < static_cast<int>(attackers); ++pair) chance *= 21.0 / 36.0;
  return chance;
}

}  // namespace conquest
