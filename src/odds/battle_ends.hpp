#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace conquest {

// How a battle fought to the end can finish: every exchange pairs m = min(attackers, defenders)
// dice, each pair is lost by the defender with the same chance and by the attacker otherwise, and
// the exchanges go on until one side has no armies left.
struct BattleEnds {
  std::vector<double> won;   // won[j]: the defender is gone and j attackers are left (j >= 1)
  std::vector<double> lost;  // lost[j]: the attacker is gone and j defenders are left (j >= 1)
};

// The chance of every end of a battle of `attackers` against `defenders` (whole, 1 to 1500 each)
// in which a pair is lost by the defender with chance `pairLostByDefender` (strictly between 0
// and 1). Exact but for chances below 1e-24 of the whole, which are dropped: all of them together
// weigh well under 1e-15.
BattleEnds battleEnds(int attackers, int defenders, double pairLostByDefender);

// Room for the chances of a battle's states, kept from one battle to the next.
struct BattleWorkspace {
  std::unique_ptr<double[]> chances;
  std::size_t size = 0;
};
// battleEnds with its states in `workspace`, grown when a battle needs more room: battles of the
// same size one after another touch the same memory.
BattleEnds battleEnds(int attackers, int defenders, double pairLostByDefender,
                      BattleWorkspace& workspace);

}  // namespace conquest
