#pragma once

#include <cmath>

#include "game/battle_state.hpp"

namespace conquest {

// The chance that the next exchange of a battle leaves the attacker with no armies, so that the
// attack is lost with the attacking country (and, for the human, the turn). The exchange pairs
// floor(m) dice, m the smaller count (at most the 1500 dice one side rolls), and each pair is lost
// by the attacker with chance 21/36; the attacker falls only when it loses every pair and that
// takes its whole count: a whole count no larger than the defender's. Every other case (a
// fraction in the attacker's count, more attackers than defenders, more than 1500 attackers, a
// count below 1 or not a number) gives 0. Inline, so that the window module, which takes the
// odds from the program, needs nothing the program does not use itself.
inline double exchangeLossChance(double attackers, double defenders) {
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
