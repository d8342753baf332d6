#include "odds/battle_odds.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <vector>

#include "odds/battle_ends.hpp"

namespace conquest {

namespace {

// The chance that the defender loses a pair: its die must be lower, 15 of the 36 throws.
constexpr double pairLostByDefender = 15.0 / 36.0;

// An outcome less likely than this has its average taken from a battle in which it is likely (see
// tiltedBattle): the chances dropped in a battle weigh far too little to move the average of an
// outcome this likely by 1e-9.
constexpr double rareOutcome = 1e-4;

// At most this many battles are tried for a rare outcome: the first makes it likely in practice.
constexpr int tiltTries = 8;

bool whole(double count) {
  return std::isfinite(count) && std::floor(count) == count;
}

double total(const std::vector<double>& chances) {
  double sum = 0;
  for (const double chance : chances) sum += chance;
  return sum;
}

// The average j under the weights chances[j] * ratio^j (j >= 1), nothing when all weights are 0.
// The weights are held as mantissa and exponent: ratio^j can be far below the smallest double.
std::optional<double> weightedMean(const std::vector<double>& chances, double ratio) {
  struct Weight {
    double mantissa = 0;
    int exponent = 0;
  };
  std::vector<Weight> weights(chances.size());
  double powerMantissa = 1;  // ratio^j = powerMantissa * 2^powerExponent
  int powerExponent = 0;
  int largest = INT_MIN;
  for (std::size_t j = 1; j < chances.size(); ++j) {
    int shift = 0;
    powerMantissa = std::frexp(powerMantissa * ratio, &shift);
    powerExponent += shift;
    if (chances[j] == 0) continue;
    Weight& weight = weights[j];
    weight.mantissa = std::frexp(chances[j] * powerMantissa, &shift);
    weight.exponent = powerExponent + shift;
    largest = std::max(largest, weight.exponent);
  }
  double sum = 0;
  double moment = 0;
  for (std::size_t j = 1; j < weights.size(); ++j) {
    if (weights[j].mantissa == 0) continue;
    const double weight = std::ldexp(weights[j].mantissa, weights[j].exponent - largest);
    sum += weight;
    moment += static_cast<double>(j) * weight;
  }
  if (sum == 0) return std::nullopt;
  return moment / sum;
}

// The average count left at a rare end, from battles in which that end is likely.
//
// A path of the battle with D pairs lost by the defender and A by the attacker has the chance
// p^D q^A, p = 15/36 and q = 1 - p. The same path in a battle whose defender loses a pair with
// chance p' has the chance p'^D q'^A. Every path to the end "won with j attackers left" has
// D = defenders and A = attackers - j, so the chance of that end is the other battle's times
// (p / p')^defenders (q / q')^(attackers - j): proportional to the other battle's times
// (q' / q)^j. Every path to "lost with j defenders left" has D = defenders - j and A =
// attackers, so its chance is proportional to the other battle's times (p' / p)^j. With p'
// chosen so that the end is likely there, its chances are held in full precision.
std::optional<double> tiltedAverage(int attackers, int defenders, bool won,
                                    BattleWorkspace& workspace) {
  // Balanced strengths, p' a = q' d, make either side's victory likely in practice.
  const double balanced = static_cast<double>(defenders) / (attackers + defenders);
  double pair =
      won ? std::max(pairLostByDefender, balanced) : std::min(pairLostByDefender, balanced);
  std::optional<double> average;
  for (int tries = 0; tries < tiltTries; ++tries) {
    const BattleEnds ends = battleEnds(attackers, defenders, pair, workspace);
    const std::vector<double>& chances = won ? ends.won : ends.lost;
    const double ratio = won ? (1 - pair) / (1 - pairLostByDefender) : pair / pairLostByDefender;
    if (const std::optional<double> mean = weightedMean(chances, ratio)) average = mean;
    if (total(chances) >= rareOutcome) break;
    pair = won ? (1 + pair) / 2 : pair / 2;  // still likelier for the side that must win
  }
  return average;
}

}  // namespace

BattleOdds battleOdds(double attackers, double defenders) {
  BattleOdds odds;
  if (!whole(attackers) || !whole(defenders)) {
    odds.status = BattleOdds::Status::notWhole;
    return odds;
  }
  // The battle's tests after an exchange in which nothing can change: the target first.
  if (defenders <= 0) {
    odds.win = 1;
    odds.attackersLeftIfWon = attackers;
    return odds;
  }
  if (attackers <= 0) {
    odds.defendersLeftIfLost = defenders;
    return odds;
  }
  if (attackers > oddsLargestCount || defenders > oddsLargestCount) {
    odds.status = BattleOdds::Status::tooMany;
    return odds;
  }

  const int a = static_cast<int>(attackers);  // 1 to 1500
  const int d = static_cast<int>(defenders);
  // One buffer for the states of every battle below, all of the same size.
  BattleWorkspace workspace;
  const BattleEnds ends = battleEnds(a, d, pairLostByDefender, workspace);
  odds.win = std::min(1.0, total(ends.won));
  const double loss = total(ends.lost);
  // Every battle of whole counts from 1 can end either way: a die can win or lose every pair.
  odds.attackersLeftIfWon =
      odds.win >= rareOutcome ? weightedMean(ends.won, 1) : tiltedAverage(a, d, true, workspace);
  odds.defendersLeftIfLost =
      loss >= rareOutcome ? weightedMean(ends.lost, 1) : tiltedAverage(a, d, false, workspace);
  return odds;
}

}  // namespace conquest
