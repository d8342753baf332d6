// The survey and the focus held to a reading of the rules slot by slot, over many random positions
// with every kind of odd owner code and army count.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "computer/side_scan.hpp"
#include "computer/survey.hpp"
#include "rules/reinforcement.hpp"
#include "world/adjacency.hpp"
#include "world/continents.hpp"

namespace conquest {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// The survey exactly as the rules read, slot by slot.
void referenceSurvey(ComputerState& state, const WorldTable& world, Side side) {
  ComputerState fresh;
  fresh.reinforceTarget = state.reinforceTarget;
  for (int country = 1; country <= countryCount; ++country) {
    if (world.owner(country) == code(side)) fresh.owned[++fresh.ownedCount] = country;
  }
  float weakest = 10;
  float best = 1;
  for (int i = 1; i <= fresh.ownedCount; ++i) {
    const int country = static_cast<int>(fresh.owned[i]);
    if (world.armies(country) < weakest) {
      weakest = world.armies(country);
      fresh.reinforceTarget = country;
    }
    for (int slot = firstNeighbourSlot; slot <= lastNeighbourSlot; ++slot) {
      const auto neighbour = countryIndex(world.neighbour(country, slot));
      if (world.neighbour(country, slot) == 0 || !neighbour || *neighbour == 0) continue;
      if (world.owner(*neighbour) == code(side)) continue;
      const float defenders = world.armies(*neighbour);
      const float ratio =
          defenders == 0 ? world.armies(country) : world.armies(country) / defenders;
      fresh.candidates[++fresh.candidateCount] = {static_cast<float>(country),
                                                  static_cast<float>(*neighbour), ratio};
      if (ratio > best) {
        best = ratio;
        fresh.plannedAttack = {static_cast<float>(country), static_cast<float>(*neighbour)};
      }
    }
  }
  state = fresh;
}

// The focus exactly as the rules read.
void referenceFocus(ComputerState& state, const WorldTable& world, Side side) {
  std::array<float, continentCount> shares{};
  for (std::size_t n = 0; n < continents.size(); ++n) {
    float owned = 0;
    for (int i = 0; i < continents[n].memberCount; ++i) {
      if (world.owner(continents[n].members[i]) == code(side)) owned += 1;
    }
    shares[n] = owned > 0 ? owned / static_cast<float>(continents[n].memberCount) : 0.0f;
  }
  float bestShare = 0;
  for (const float share : shares) {
    if (share > bestShare && share != 1) bestShare = share;
  }
  if (bestShare == 0) return;
  std::size_t chosen = 0;
  for (std::size_t n = 0; n < shares.size(); ++n) {
    if (shares[n] == bestShare) chosen = n;
  }
  float bestRatio = 0;
  for (int k = 1; k <= state.candidateCount; ++k) {
    const AttackCandidate& candidate = state.candidates[k];
    bool member = false;
    for (int i = 0; i < continents[chosen].memberCount; ++i) {
      member = member || candidate.source == static_cast<float>(continents[chosen].members[i]);
    }
    if (member && candidate.ratio > bestRatio) {
      bestRatio = candidate.ratio;
      state.plannedAttack = {candidate.source, candidate.target};
    }
  }
}

// Bit for bit, so that -0, NaN and every ratio must come out exactly.
bool sameBits(const ComputerState& a, const ComputerState& b) {
  return std::memcmp(&a, &b, sizeof(ComputerState)) == 0;
}

// A position with owners and armies drawn from values that matter to the comparisons. Record 0,
// no country, gets a side's code and armies too, which nothing may take for a country's.
WorldTable randomPosition(std::mt19937& draw) {
  static constexpr float owners[] = {0, 1, 2, 0, 1, 2, 0, 1, 2, -0.0f, 3, 1.5f, -1, nan};
  static constexpr float armies[] = {0,  -0.0f, 1,  2,     3,   5,    9.5f, 10,      12,
                                     40, 0.5f,  -3, 1e30f, inf, -inf, nan,  3.4e38f, 7};
  // Few values, so that minima and ratios are often equal: zeros of both signs, NaNs, and 10 or
  // more, where no garrison is weak.
  static constexpr float fewArmies[] = {0, -0.0f, nan, 1, 10, 11};
  WorldTable world;
  loadWorldData(world);
  // Mostly the three side codes, sometimes anything; a few positions one side owns nearly all,
  // and a few it owns all, which leaves the others none.
  const bool lopsided = draw() % 8 == 0;
  const bool whole = draw() % 32 == 0;
  const bool few = draw() % 8 == 0;
  const std::size_t ownerKinds = draw() % 4 == 0 ? std::size(owners) : 9;
  const float wholeOwner = static_cast<float>(draw() % 3);
  for (int country = 0; country <= countryCount; ++country) {
    world.owner(country) = whole                          ? wholeOwner
                           : lopsided && draw() % 10 != 0 ? 2.0f
                                                          : owners[draw() % ownerKinds];
    world.armies(country) = few               ? fewArmies[draw() % std::size(fewArmies)]
                            : draw() % 3 == 0 ? armies[draw() % std::size(armies)]
                                              : static_cast<float>(draw() % 30);
  }
  return world;
}

// A state left by an earlier survey, longer or shorter than the next one.
ComputerState staleState(std::mt19937& draw) {
  ComputerState state;
  state.ownedCount = static_cast<int>(draw() % (ownedCapacity + 1));
  for (int i = 1; i <= state.ownedCount; ++i) state.owned[i] = static_cast<float>(i);
  state.candidateCount = static_cast<int>(draw() % (candidateCapacity + 1));
  for (int k = 1; k <= state.candidateCount; ++k) state.candidates[k] = {1, 2, 3};
  state.plannedAttack = {4, 5};
  state.reinforceTarget = static_cast<float>(draw() % 44);
  return state;
}

TEST(SurveyRules, SurveyAndFocusMatchTheRulesOnRandomPositions) {
  std::mt19937 draw(20261218u);
  for (int position = 0; position < 4000; ++position) {
    const WorldTable world = randomPosition(draw);
    const ComputerState before = staleState(draw);
    for (const Side side : {Side::commonMarket, Side::human, Side::sovietBlock}) {
      ComputerState expected = before;
      ComputerState actual = before;
      referenceSurvey(expected, world, side);
      surveyAttacks(actual, world, side);
      ASSERT_TRUE(sameBits(expected, actual)) << "survey, position " << position;
      referenceFocus(expected, world, side);
      focusContinent(actual, world, side);
      ASSERT_TRUE(sameBits(expected, actual)) << "focus, position " << position;
    }
  }
}

// What the turn reads of a plan, bit for bit: the planned attack and the reinforce target.
bool samePlan(const ComputerState& a, const ComputerState& b) {
  return std::memcmp(&a.plannedAttack, &b.plannedAttack, sizeof(PlannedAttack)) == 0 &&
         std::memcmp(&a.reinforceTarget, &b.reinforceTarget, sizeof(float)) == 0;
}

// The one-pass plan of a side from a fresh state, checked against the survey and the focus.
ComputerState plannedAsTheRulesPlan(const WorldTable& world, Side side) {
  ComputerState expected;
  ComputerState actual;
  surveyAttacks(expected, world, side);
  focusContinent(expected, world, side);
  planAttack(actual, world, side);
  EXPECT_TRUE(samePlan(expected, actual));
  return actual;
}

// The plan that play uses against the survey and focus it stands for: the same plan, chosen among
// equal ratios alike, and the same reinforce target, bit for bit; the lists are left as they were.
// Each plan starts from the reinforce target the previous one left, as in play, and now and then
// from a stale state.
TEST(SurveyRules, OnePassPlanMatchesTheSurveyAndTheFocusOnRandomPositions) {
  std::mt19937 draw(20261219u);
  ComputerState expected;
  ComputerState actual;
  for (int position = 0; position < 20000; ++position) {
    const WorldTable world = randomPosition(draw);
    if (draw() % 16 == 0) expected = actual = staleState(draw);
    for (const Side side : {Side::commonMarket, Side::human, Side::sovietBlock}) {
      surveyAttacks(expected, world, side);
      focusContinent(expected, world, side);
      ComputerState lists = actual;
      planAttack(actual, world, side);
      ASSERT_TRUE(samePlan(expected, actual)) << "position " << position;
      lists.plannedAttack = actual.plannedAttack;
      lists.reinforceTarget = actual.reinforceTarget;
      ASSERT_TRUE(sameBits(lists, actual)) << "position " << position;
    }
  }
}

// Equal ratios: the first in list order wins, both for the focus and for the survey's own plan.
TEST(SurveyRules, OnePassPlanKeepsTheFirstOfEqualRatios) {
  WorldTable world;
  loadWorldData(world);
  for (int country = 1; country <= countryCount; ++country) {
    world.owner(country) = code(Side::human);
    world.armies(country) = 2;
  }
  // The Soviet Block holds 11, 12 and 13 of the four-country continent 11..14 (the focus turns
  // there) with equal ratios everywhere; then the same holding with every ratio at most 1 inside
  // the continent and equal ones above 1 elsewhere, where only the survey's plan is left.
  for (const float inside : {4.0f, 0.0f}) {
    for (const int country : {11, 12, 13}) {
      world.owner(country) = code(Side::sovietBlock);
      world.armies(country) = inside;
    }
    world.owner(20) = code(Side::sovietBlock);
    world.armies(20) = 4;
    const ComputerState actual = plannedAsTheRulesPlan(world, Side::sovietBlock);
    EXPECT_EQ(actual.plannedAttack.source, inside > 0 ? 12.0f : 20.0f);
    EXPECT_EQ(actual.plannedAttack.target, inside > 0 ? 10.0f : 1.0f);
  }
}

// Source 40's neighbours are listed 39 before 35: of equal ratios the plan takes 39, and 35 only
// when it is rated higher.
TEST(SurveyRules, OnePassPlanTakesRowFortyInItsListedOrder) {
  for (const float at35 : {3.0f, 2.0f}) {
    WorldTable world;
    loadWorldData(world);
    for (int country = 1; country <= countryCount; ++country) {
      world.owner(country) = code(Side::human);
      world.armies(country) = 3;
    }
    world.owner(40) = code(Side::sovietBlock);
    world.armies(40) = 6;
    world.armies(35) = at35;
    const ComputerState actual = plannedAsTheRulesPlan(world, Side::sovietBlock);
    EXPECT_EQ(actual.plannedAttack.source, 40.0f);
    EXPECT_EQ(actual.plannedAttack.target, at35 == 3 ? 39.0f : 35.0f);
  }
}

// What the plan reads of a side before rating its attacks, four records at a time where the
// processor can, against the side's countries one by one and against the rules: the countries, the
// weakest garrison below 10 (the first of equals) and each continent's count.
TEST(SideScans, FourAtATimeMatchesOneByOneAndTheRulesOnRandomPositions) {
  std::mt19937 draw(20261221u);
  for (int position = 0; position < 20000; ++position) {
    const WorldTable world = randomPosition(draw);
    for (const Side side : {Side::commonMarket, Side::human, Side::sovietBlock}) {
      const SideScan fast = scanSide(world, side);
      const SideScan each = scanSideEachCountry(world, side);
      ASSERT_EQ(fast.owned, each.owned) << "position " << position;
      ASSERT_EQ(fast.weakest, each.weakest) << "position " << position;
      ASSERT_EQ(fast.held, each.held) << "position " << position;

      ASSERT_EQ(each.owned, countriesOwnedByEachBit(world, side)) << "position " << position;
      ASSERT_EQ(each.held, continentCounts(each.owned)) << "position " << position;
      int weakest = 0;
      float least = 10;
      for (int country = 1; country <= countryCount; ++country) {
        if (world.owner(country) == code(side) && world.armies(country) < least) {
          least = world.armies(country);
          weakest = country;
        }
      }
      ASSERT_EQ(each.weakest, weakest) << "position " << position;
    }
  }
}

// The scan a turn keeps between its attacks against a fresh scan: after an attack from one of the
// side's countries on a foreign neighbour, which leaves both with any count and the target taken
// or not, in turn after turn of attacks on random positions; and the continent bonus from the
// scan's counts against the rules' own.
TEST(SideScans, ScanAfterAnAttackMatchesAFreshScan) {
  std::mt19937 draw(20270103u);
  static constexpr float counts[] = {0, -0.0f, 1, 2, 5, 9, 9.5f, 10, 12, 40, nan, inf, 3.4e38f};
  for (int position = 0; position < 4000; ++position) {
    WorldTable world = randomPosition(draw);
    for (const Side side : {Side::commonMarket, Side::human, Side::sovietBlock}) {
      SideScan scan = scanSide(world, side);
      ASSERT_EQ(continentBonusOfCounts(scan.held), continentBonus(world, side));
      for (int attack = 0; attack < 8; ++attack) {
        std::vector<std::pair<int, int>> pairs;
        for (int source = 1; source <= countryCount; ++source) {
          if (((scan.owned >> source) & 1u) == 0) continue;
          for (const int target : neighboursOf(source)) {
            if (((scan.owned >> target) & 1u) == 0) pairs.emplace_back(source, target);
          }
        }
        if (pairs.empty()) break;
        const auto [source, target] = pairs[draw() % pairs.size()];
        // Mostly what a battle leaves, sometimes an odd count; now and then the weakest itself.
        const auto count = [&] {
          return draw() % 4 == 0 ? counts[draw() % std::size(counts)]
                                 : static_cast<float>(draw() % 12);
        };
        world.armies(source) = count();
        world.armies(target) = count();
        if (draw() % 2 == 0) world.owner(target) = code(side);
        rescanAfterAttack(scan, world, side, source, target);
        const SideScan fresh = scanSide(world, side);
        ASSERT_EQ(scan.owned, fresh.owned) << "position " << position;
        ASSERT_EQ(scan.held, fresh.held) << "position " << position;
        ASSERT_EQ(scan.weakest, fresh.weakest) << "position " << position;
        ASSERT_EQ(continentBonusOfCounts(scan.held), continentBonus(world, side));
      }
    }
  }
}

TEST(SideMasks, OwnedCountriesAsBitsFollowTheComparisonOfCodes) {
  WorldTable world;
  world.owner(0) = 1;  // record 0 is never a country
  world.owner(1) = -0.0f;
  world.owner(2) = 0;
  world.owner(3) = 1;
  world.owner(4) = 1.0000001f;
  world.owner(5) = nan;
  world.owner(6) = 2;
  world.owner(7) = std::bit_cast<float>(0x80000001u);  // the smallest negative, not zero
  world.owner(43) = 2;
  for (int country = 8; country < 43; ++country) world.owner(country) = 5;
  EXPECT_EQ(countriesOwnedBy(world, Side::commonMarket), 0b110u);
  EXPECT_EQ(countriesOwnedBy(world, Side::human), 0b1000u);
  EXPECT_EQ(countriesOwnedBy(world, Side::sovietBlock), (std::uint64_t{1} << 43) | 0b1000000u);
}

// The mask four records at a time against the comparisons one by one, record 0 included.
TEST(SideMasks, FourAtATimeMatchesEachBitOnRandomPositions) {
  std::mt19937 draw(20261220u);
  for (int position = 0; position < 4000; ++position) {
    WorldTable world = randomPosition(draw);
    world.owner(0) = static_cast<float>(draw() % 3);
    for (const Side side : {Side::commonMarket, Side::human, Side::sovietBlock}) {
      ASSERT_EQ(countriesOwnedBy(world, side), countriesOwnedByEachBit(world, side))
          << "position " << position;
    }
  }
}

}  // namespace
}  // namespace conquest
