/*
 * Puts the odds of an attack into words and picks the attacks worth showing to the human side. For
 * a target, the human countries bordering it are described one by one and the best line is kept;
 * the full list repeats that for the targets not in human hands and sorts the results. The odds
 * come through a cache shared by all callers and held without a lock, so calls must stay on one
 * thread.
 */
#include "view/attack_odds.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "report/message_log.hpp"
#include "world/adjacency.hpp"

namespace conquest {

namespace {

// A value with `decimals` places: "61.2", "3.14".
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string percentText(double chance) {
  // Below 0.0005 one decimal would round to "0.0 %", as if the attack could not succeed: 0.0003
  // gives "under 0.1 %", 0.612 gives "61.2 %". A chance of exactly 0 still reads "0.0 %".
  if (chance > 0 && chance < 0.0005) return "under 0.1 %";
  return fixed(chance * 100, 1) + " %";
}

BattleOdds cachedOdds(float attackers, float defenders) {
  // A count that is not a number has no order to be kept by (and no odds): not kept.
  if (std::isnan(attackers) || std::isnan(defenders)) return battleOdds(attackers, defenders);
  // The front ends ask from one thread. A long game meets a few hundred pairs at most; the cache
  // starts again beyond that, so that it stays small whatever the counts.
  static std::map<std::pair<float, float>, BattleOdds> computed;
  // The order matters: 3 against 2 and 2 against 3 are separate entries.
  const std::pair<float, float> counts{attackers, defenders};
  if (const auto found = computed.find(counts); found != computed.end()) return found->second;
  // Reached only after a failed lookup, and results are returned by value, so clearing leaves no
  // caller with a dangling entry.
  if (computed.size() >= 4096) computed.clear();
  return computed.emplace(counts, battleOdds(attackers, defenders)).first->second;
}

// Builds three wordings of one result: `brief`, `heard` in full sentences, and `words`. Each
// handles the three statuses itself, so a new status needs a case in all three switches.
OddsLine describeOdds(int from, int to, float attackers, float defenders) {
  OddsLine line{from, to, attackers, defenders, cachedOdds(attackers, defenders), {}, {}, {}};
  line.brief = std::to_string(to) + " from " + std::to_string(from) + ", " + numberText(attackers) +
               " against " + numberText(defenders) + ": ";
  switch (line.odds.status) {
    case BattleOdds::Status::notWhole:
      line.brief += "odds need whole armies";
      break;
    case BattleOdds::Status::tooMany:
      line.brief += "no odds";
      break;
    case BattleOdds::Status::odds:
      line.brief += fixed(line.odds.win * 100, 1) + " %";
      break;
  }
  line.heard = std::to_string(from) + " attacking " + std::to_string(to) + ", " +
               numberText(attackers) + " against " + numberText(defenders) + ": ";
  switch (line.odds.status) {
    case BattleOdds::Status::notWhole:
      line.heard += "the odds need whole armies.";
      break;
    case BattleOdds::Status::tooMany:
      line.heard += "no odds above " + std::to_string(oddsLargestCount) + " armies.";
      break;
    case BattleOdds::Status::odds:
      line.heard += fixed(line.odds.win * 100, 1) + " percent to take it";
      // The averages are optional; a missing one drops its whole clause, and the full stop still
      // follows.
      if (line.odds.attackersLeftIfWon) {
        line.heard +=
            "; if taken, " + fixed(*line.odds.attackersLeftIfWon, 2) + " attackers left on average";
      }
      if (line.odds.defendersLeftIfLost) {
        line.heard +=
            "; if not, " + fixed(*line.odds.defendersLeftIfLost, 2) + " defenders left on average";
      }
      line.heard += ".";
      break;
  }
  std::string& words = line.words;
  words.append("Odds ")
      .append(std::to_string(from))
      .append(" on ")
      .append(std::to_string(to))
      .append(", ");
  words.append(numberText(attackers)).append(" against ").append(numberText(defenders));
  switch (line.odds.status) {
    case BattleOdds::Status::notWhole:
      words.append(": odds need whole armies");
      return line;
    case BattleOdds::Status::tooMany:
      words.append(": no odds above ").append(std::to_string(oddsLargestCount)).append(" armies");
      return line;
    case BattleOdds::Status::odds:
      break;
  }
  words.append(": takes it ").append(fixed(line.odds.win * 100, 1)).append(" %");
  if (line.odds.attackersLeftIfWon) {
    words.append(", keeps ").append(fixed(*line.odds.attackersLeftIfWon, 2)).append(" if it does");
  }
  if (line.odds.defendersLeftIfLost) {
    words.append(", ").append(fixed(*line.odds.defendersLeftIfLost, 2)).append(" hold if not");
  }
  return line;
}

bool borders(int from, int to) {
  // Checked before the neighbour lookup, since countries are numbered from 1; `to` is merely
  // searched for.
  if (from < 1 || from > countryCount) return false;
  const std::span<const int> neighbours = neighboursOf(from);
  return std::find(neighbours.begin(), neighbours.end(), to) != neighbours.end();
}

// Empty when the target is out of range or no human country borders it. The target's own owner is
// not checked here; possibleAttacks does that.
std::optional<OddsLine> bestAttackOn(const WorldTable& world, int target) {
  if (target < 1 || target > countryCount) return std::nullopt;
  std::optional<OddsLine> best;
  for (int from = 1; from <= countryCount; ++from) {
    if (sideOf(world.owner(from)) != Side::human || !borders(from, target)) continue;
    OddsLine line = describeOdds(from, target, world.armies(from), world.armies(target));
    const bool odds = line.odds.status == BattleOdds::Status::odds;
    const bool bestOdds = best && best->odds.status == BattleOdds::Status::odds;
    // An empty `best` must be tested first, as the later terms read through it. A line with odds
    // beats one without; then the higher chance wins, then the smaller army: at 0.75 each, 8
    // attackers replace 10. On a full tie the lower-numbered country stays.
    const bool better = !best || (odds && !bestOdds) ||
                        (odds == bestOdds &&
                         (line.odds.win > best->odds.win ||
                          (line.odds.win == best->odds.win && line.attackers < best->attackers)));
    if (better) best = std::move(line);
  }
  return best;
}

std::vector<OddsLine> possibleAttacks(const WorldTable& world) {
  std::vector<OddsLine> attacks;
  for (int target = 1; target <= countryCount; ++target) {
    if (sideOf(world.owner(target)) == Side::human) continue;
    if (std::optional<OddsLine> best = bestAttackOn(world, target)) attacks.push_back(*best);
  }
  // Stable, so equal chances keep the order of their target numbers: targets 3 and 7 at 0.4 and 12
  // at 0.9 come out as 12, 3, 7.
  std::stable_sort(attacks.begin(), attacks.end(),
                   [](const OddsLine& a, const OddsLine& b) { return a.odds.win > b.odds.win; });
  return attacks;
}

}  // namespace conquest
