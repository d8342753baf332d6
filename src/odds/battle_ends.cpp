#include "odds/battle_ends.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/battle_state.hpp"
#include "odds/binomial_table.hpp"
#include "odds/partition_point.hpp"

namespace conquest {

namespace {

// A share of a chance below this is dropped rather than followed.
constexpr double negligible = 1e-24;

// Every state (a attackers, d defenders) of one battle, by level s = a + d: an exchange of m pairs
// takes the battle from level s to level s - m whatever the dice, so the states are visited level
// by level from the top, each after every state that can lead to it. Within a level the states are
// held by a, which puts all the states one state leads to next to each other.
//
// The chances live in the workspace's buffer, which is neither cleared nor written beyond the
// states given a chance: a level's states are set to 0 as its active range grows to take them in,
// and only those are read. Most of the grid is never reached (chances below 1e-24 are dropped), so
// most of the buffer's pages are never touched, and a second battle of the same size reuses the
// pages the first touched.
class StateGrid {
 public:
  StateGrid(int attackers, int defenders, BattleWorkspace& workspace)
      : attackers_(attackers),
        defenders_(defenders),
        levelStart_(static_cast<std::size_t>(attackers + defenders) + 2),
        activeLow_(static_cast<std::size_t>(attackers + defenders) + 1, attackers + 1),
        activeHigh_(static_cast<std::size_t>(attackers + defenders) + 1, -1) {
    std::size_t start = 0;
    for (int s = 0; s <= attackers + defenders; ++s) {
      levelStart_[static_cast<std::size_t>(s)] = start;
      start += static_cast<std::size_t>(highest(s) - lowest(s) + 1);
    }
    levelStart_.back() = start;
    if (workspace.size < start) {
      workspace.chances.reset(new double[start]);  // left unwritten: see above
      workspace.size = start;
    }
    chances_ = workspace.chances.get();
  }

  // The attacker counts level s holds: d = s - a runs from 0 to the defenders at the start.
  int lowest(int s) const { return std::max(0, s - defenders_); }
  int highest(int s) const { return std::min(attackers_, s); }

  // The chance of state (a, s - a), an active one; lowest(s) <= a <= highest(s).
  double* at(int s, int a) {
    return chances_ + levelStart_[static_cast<std::size_t>(s)] +
           static_cast<std::size_t>(a - lowest(s));
  }
  // The chance of state (a, s - a), 0 where it was never given one.
  double chance(int s, int a) { return a >= activeLow(s) && a <= activeHigh(s) ? *at(s, a) : 0.0; }
  // The attacker counts of level s that have been given a chance (empty when low > high).
  int activeLow(int s) const { return activeLow_[static_cast<std::size_t>(s)]; }
  int activeHigh(int s) const { return activeHigh_[static_cast<std::size_t>(s)]; }
  // Takes low..high into level s's active range, the states new to it set to 0.
  void activate(int s, int low, int high) {
    int& l = activeLow_[static_cast<std::size_t>(s)];
    int& h = activeHigh_[static_cast<std::size_t>(s)];
    if (l > h) {
      std::fill(at(s, low), at(s, high) + 1, 0.0);
      l = low;
      h = high;
      return;
    }
    if (low < l) std::fill(at(s, low), at(s, l), 0.0);
    if (high > h) std::fill(at(s, h) + 1, at(s, high) + 1, 0.0);
    l = std::min(l, low);
    h = std::max(h, high);
  }

 private:
  int attackers_;
  int defenders_;
  std::vector<std::size_t> levelStart_;  // where each level's states begin in chances_
  std::vector<int> activeLow_;
  std::vector<int> activeHigh_;
  double* chances_ = nullptr;
};

// into[i] += factor * terms[i] for i below count, four at a time: independent additions that the
// processor overlaps, each rounded as on its own, so the sums are the same in every build. On
// x86-64 a second copy for processors with AVX takes the four in one register; AVX has no fused
// multiply-add, so each product and sum is rounded exactly as in the first.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__) && !defined(__EMSCRIPTEN__)
__attribute__((target_clones("avx", "default")))
#endif
void addScaled(double* into, const double* terms, std::ptrdiff_t count, double factor) {
  std::ptrdiff_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const double sum0 = into[i] + factor * terms[i];
    const double sum1 = into[i + 1] + factor * terms[i + 1];
    const double sum2 = into[i + 2] + factor * terms[i + 2];
    const double sum3 = into[i + 3] + factor * terms[i + 3];
    into[i] = sum0;
    into[i + 1] = sum1;
    into[i + 2] = sum2;
    into[i + 3] = sum3;
  }
  for (; i < count; ++i) into[i] += factor * terms[i];
}

}  // namespace

BattleEnds battleEnds(int attackers, int defenders, double pairLostByDefender) {
  BattleWorkspace workspace;
  return battleEnds(attackers, defenders, pairLostByDefender, workspace);
}

BattleEnds battleEnds(int attackers, int defenders, double pairLostByDefender,
                      BattleWorkspace& workspace) {
  if (attackers < 1 || attackers > diceCapacity || defenders < 1 || defenders > diceCapacity) {
    throw std::invalid_argument("battleEnds: counts outside 1.." + std::to_string(diceCapacity));
  }
  if (!(pairLostByDefender > 0 && pairLostByDefender < 1)) {
    throw std::invalid_argument("battleEnds: a pair's chance outside (0, 1)");
  }
  StateGrid grid(attackers, defenders, workspace);
  const int top = attackers + defenders;
  grid.activate(top, attackers, attackers);
  *grid.at(top, attackers) = 1;

  // The losses of an exchange of m pairs, built once for each m met.
  std::vector<std::unique_ptr<BinomialTable>> exchanges(
      static_cast<std::size_t>(std::min(attackers, defenders)) + 1);

  // How far the last state's run reached from its mode on each side: the next state's guess.
  std::ptrdiff_t belowMode = 0;
  std::ptrdiff_t aboveMode = 0;
  for (int s = top; s >= 2; --s) {
    // The states of this level where both sides still have armies; the others are ends.
    const int low = std::max({1, s - defenders, grid.activeLow(s)});
    const int high = std::min({attackers, s - 1, grid.activeHigh(s)});
    for (int a = low; a <= high; ++a) {
      const double chance = *grid.at(s, a);
      if (chance == 0) continue;
      const int d = s - a;
      const int m = std::min(a, d);
      std::unique_ptr<BinomialTable>& table = exchanges[static_cast<std::size_t>(m)];
      if (!table) table = std::make_unique<BinomialTable>(m, pairLostByDefender);
      // The defender's losses k whose share is not negligible: the terms rise to the mode and
      // fall after it, so they are one run around it.
      const double threshold = negligible / chance;
      const double* terms = table->data();
      const double* mode = terms + (table->mode() - table->first());
      const double* end = terms + (table->last() - table->first() + 1);
      if (*mode < threshold) continue;
      const double* from = partitionPointNear(terms, mode, mode - std::min(belowMode, mode - terms),
                                              [&](double term) { return term < threshold; });
      const double* to = partitionPointNear(mode, end, mode + std::min(aboveMode, end - mode),
                                            [&](double term) { return term >= threshold; });
      belowMode = mode - from;
      aboveMode = to - mode;
      const int first = table->first() + static_cast<int>(from - terms);
      const int last = table->first() + static_cast<int>(to - terms) - 1;
      // k pairs lost by the defender and m - k by the attacker lead to (a - m + k, d - k), on
      // level s - m, at attacker counts a - m + first .. a - m + last side by side.
      const int next = s - m;
      grid.activate(next, a - m + first, a - m + last);
      addScaled(grid.at(next, a - m + first), from, to - from, chance);
    }
  }

  BattleEnds ends;
  ends.won.assign(static_cast<std::size_t>(attackers) + 1, 0.0);
  ends.lost.assign(static_cast<std::size_t>(defenders) + 1, 0.0);
  for (int j = 1; j <= attackers; ++j) ends.won[static_cast<std::size_t>(j)] = grid.chance(j, j);
  for (int j = 1; j <= defenders; ++j) ends.lost[static_cast<std::size_t>(j)] = grid.chance(j, 0);
  return ends;
}

}  // namespace conquest
