// The computer's plan, the way play calls it before every attack. surveyAttacks and focusContinent
// read the rules one step at a time and keep every candidate in the lists; the turn reads only the
// plan and the reinforce target they leave, so this makes those two from the side's countries as
// bits and rates only the candidates that can become the plan.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "computer/focus_choice.hpp"
#include "computer/side_scan.hpp"
#include "computer/survey.hpp"
#include "world/adjacency.hpp"
#include "world/continents.hpp"

namespace conquest {

namespace {

// The neighbours of each country as bits. Taken from the lowest bit up they come in slot order for
// every row whose neighbours ascend; the rows whose neighbours descend (40's: 39, then 35) are
// taken from the highest bit down.
constexpr std::array<std::uint64_t, recordCount> neighbourMasks = [] {
  std::array<std::uint64_t, recordCount> masks{};
  for (std::size_t country = 0; country < masks.size(); ++country) {
    const NeighbourList& list = neighbourLists[country];
    for (int k = 0; k < list.count; ++k) {
      masks[country] |= std::uint64_t{1} << list.countries[static_cast<std::size_t>(k)];
    }
  }
  return masks;
}();

// Whether a row's neighbours come in ascending order of country.
constexpr bool ascends(const NeighbourList& list) {
  for (int k = 1; k < list.count; ++k) {
    if (list.countries[static_cast<std::size_t>(k - 1)] >=
        list.countries[static_cast<std::size_t>(k)]) {
      return false;
    }
  }
  return true;
}

// The countries whose row is taken from the highest bit down, as bits.
constexpr std::uint64_t descendingRows = [] {
  std::uint64_t rows = 0;
  for (std::size_t country = 0; country < neighbourLists.size(); ++country) {
    if (!ascends(neighbourLists[country])) rows |= std::uint64_t{1} << country;
  }
  return rows;
}();

// Every row ascends or descends, so one of the two bit orders is its slot order.
static_assert([] {
  for (const NeighbourList& list : neighbourLists) {
    if (ascends(list)) continue;
    for (int k = 1; k < list.count; ++k) {
      if (list.countries[static_cast<std::size_t>(k - 1)] <=
          list.countries[static_cast<std::size_t>(k)]) {
        return false;
      }
    }
  }
  return true;
}());

// The best ratio so far above the floor, and its attack as the source in the low byte and the
// target above it (0 for none yet).
struct Best {
  float ratio;
  int attack = 0;

  void rate(const WorldTable& world, int source, float armies, int target) {
    const float candidate = attackRatio(armies, world.armies(target));
    // All ones when the ratio is better: masks, not a branch, which the dice would mispredict.
    const int better = -static_cast<int>(candidate > ratio);
    ratio = candidate > ratio ? candidate : ratio;
    attack ^= (attack ^ (source | target << 8)) & better;
  }
};

// The candidate with the best ratio above `floor` among those launched from `sources` (countries
// of `mine`), in list order (by source, then by slot), the first of equals, as Best keeps it; 0 if
// there is none.
int bestAttack(const WorldTable& world, std::uint64_t mine, std::uint64_t sources, float floor) {
  Best best{floor};
  for (std::uint64_t rest = sources; rest != 0; rest &= rest - 1) {
    const int country = std::countr_zero(rest);
    const float armies = world.armies(country);
    std::uint64_t targets = neighbourMasks[static_cast<std::size_t>(country)] & ~mine;
    if (((descendingRows >> country) & 1u) == 0) {
      for (; targets != 0; targets &= targets - 1) {
        best.rate(world, country, armies, std::countr_zero(targets));
      }
    } else {
      for (; targets != 0;) {
        const int target = 63 - std::countl_zero(targets);
        targets ^= std::uint64_t{1} << target;
        best.rate(world, country, armies, target);
      }
    }
  }
  return best.attack;
}

}  // namespace

void planAttack(ComputerState& state, const WorldTable& world, Side side) {
  planAttackFromScan(state, world, scanSide(world, side));
}

int planAttackFromScan(ComputerState& state, const WorldTable& world, const SideScan& scan) {
  if (scan.weakest != 0) state.reinforceTarget = static_cast<float>(scan.weakest);

  // The focus's best attack (ratio above 0) from the chosen continent; only when there is none
  // does the survey's own plan stand, the best ratio above 1 anywhere.
  int attack = 0;
  if (const std::optional<std::size_t> chosen = focusedContinentOfCounts(scan.held)) {
    attack = bestAttack(world, scan.owned, scan.owned & continentMasks[*chosen], 0);
  }
  if (attack == 0) attack = bestAttack(world, scan.owned, scan.owned, 1);
  state.plannedAttack = {static_cast<float>(attack & 0xFF), static_cast<float>(attack >> 8)};
  return attack;
}

}  // namespace conquest
