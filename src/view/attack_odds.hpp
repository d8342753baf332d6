#pragma once

#include <optional>
#include <string>
#include <vector>

#include "odds/battle_odds.hpp"
#include "world/world.hpp"

namespace conquest {

// The odds of one attack fought on to the end, from `from` on `to` with these counts, in words.
struct OddsLine {
  int from = 0;
  int to = 0;
  float attackers = 0;
  float defenders = 0;
  BattleOdds odds;
  // "Odds 12 on 22, 5 against 3: takes it 61.2 %, keeps 3.14 if it does, 1.42 hold if not", or for
  // counts with a fraction "Odds 12 on 22, 2.5 against 3: odds need whole armies".
  std::string words;
  // The same in one short line, for a list of attacks: "14 from 12, 9 against 4: 80.8 %" (or
  // ": odds need whole armies").
  std::string brief;
  // The same as a screen reader reads it well, without the word "Odds" (a region's or list's own
  // name says that): "12 attacking 22, 5 against 3: 61.2 percent to take it; if taken, 3.14
  // attackers left on average; if not, 1.42 defenders".
  std::string heard;
};

// The odds of `attackers` against `defenders`, each pair of counts computed once: the battle's
// sums take up to some 30 ms at 1500 a side, so the panels ask only for what they show.
BattleOdds cachedOdds(float attackers, float defenders);

// A chance as a percentage with one decimal ("19.8 %"); a chance above 0 that would read as 0.0
// is "under 0.1 %", so that a risk never reads as none.
std::string percentText(double chance);

OddsLine describeOdds(int from, int to, float attackers, float defenders);

// Whether `from` is a neighbour of `to` the attack can come from: `to` is among its neighbours.
bool borders(int from, int to);

// The human's best attack on `target`: from the neighbour it owns with the best chance of taking
// it (the fewer armies left behind when two are even, then the lower number); none when it owns
// no neighbour of it.
std::optional<OddsLine> bestAttackOn(const WorldTable& world, int target);

// Every attack the human can make, the best one on each country of another side that borders one
// of its own, the likeliest first.
std::vector<OddsLine> possibleAttacks(const WorldTable& world);

}  // namespace conquest
