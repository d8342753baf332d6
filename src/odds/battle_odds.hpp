#pragma once

#include <optional>

#include "game/battle_state.hpp"

namespace conquest {

// The odds of an attack that fights on to the end: "Y" at every "GO AGAIN", until the defender or
// the attacker has no armies left.
struct BattleOdds {
  enum class Status {
    odds,      // the fields below hold the odds
    notWhole,  // a count is not a whole number (or not a number): the dice leave its fraction
               // alone and a count between 0 and 1 can hold out for ever, so there are no odds
    tooMany,   // a count above 1500, more than one side rolls in an exchange: not computed
  };
  Status status = Status::odds;
  double win = 0;  // the chance of taking the country
  // The armies the attacker has left on average when it takes the country; none when it cannot.
  std::optional<double> attackersLeftIfWon;
  // The defenders still standing on average when the attack fails, the battle's own count (the
  // game then gives the target back the armies it had before the battle); none when it cannot fail.
  std::optional<double> defendersLeftIfLost;
};

// The largest count battleOdds computes odds for: the most dice one side rolls in an exchange.
inline constexpr int oddsLargestCount = diceCapacity;

// The odds of `attackers` (the attacking country's armies) against `defenders` (the target's), as
// the game's battle plays them: every army rolls, pairs meet in the order rolled, a tie goes to the
// defender, so each of the m = min(attackers, defenders) pairs is lost by the defender with chance
// 15/36. Each value is within 1e-9 of the exact one. Whole counts of 0 or below decide at once:
// a target without armies is taken (the attacker keeping its count), else an attacker without
// armies loses.
BattleOdds battleOdds(double attackers, double defenders);

}  // namespace conquest
