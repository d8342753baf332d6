#pragma once

namespace conquest {

// The chance that the next exchange of a battle leaves the attacker with no armies, so that the
// attack is lost with the attacking country (and, for the human, the turn). The exchange pairs
// floor(m) dice, m the smaller count (at most the 1500 dice one side rolls), and each pair is lost
// by the attacker with chance 21/36; the attacker falls only when it loses every pair and that
// takes its whole count: a whole count no larger than the defender's. Every other case (a
// fraction in the attacker's count, more attackers than defenders, more than 1500 attackers, a
// count below 1 or not a number) gives 0.
double exchangeLossChance(double attackers, double defenders);

}  // namespace conquest
