/*
 * Builds small worlds by hand, runs surveyAttacks on them and checks what it leaves in a
 * ComputerState: the owned countries, the reinforcement target, the attack candidates with their
 * ratios and the planned attack. The helpers ownedOf and candidatesOf turn the one-based arrays of
 * the state into vectors that can be compared whole. A state lives through several surveys, so
 * some tests survey twice or plant old values first, to tell the fields that are rewritten from
 * those that are kept.
 */
#include "computer/survey.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "computer/hand_world.hpp"

namespace conquest {
namespace {

using test::give;
using test::handWorld;

constexpr Side soviet = Side::sovietBlock;

// Place 0 of the array is unused: with an ownedCount of 3 the range covers places 1 to 3, and with
// 0 it is empty.
std::vector<float> ownedOf(const ComputerState& state) {
  return {state.owned.begin() + 1, state.owned.begin() + 1 + state.ownedCount};
}

// Ratios are compared exactly, so the tests choose armies whose quotients a float holds without
// rounding, such as 8 / 4.
struct Candidate {
  float source, target, ratio;
  friend bool operator==(const Candidate&, const Candidate&) = default;
};
// GoogleTest finds this by argument-dependent lookup and prints a failed list as (1->20 4) instead
// of raw bytes.
void PrintTo(const Candidate& c, std::ostream* os) {
  *os << "(" << c.source << "->" << c.target << " " << c.ratio << ")";
}

std::vector<Candidate> candidatesOf(const ComputerState& state) {
  std::vector<Candidate> list;
  for (int k = 1; k <= state.candidateCount; ++k) {
    const AttackCandidate& c = state.candidates[static_cast<std::size_t>(k)];
    list.push_back({c.source, c.target, c.ratio});
  }
  return list;
}

TEST(Survey, OwnedListAscendingAndWeakestFirstOfEquals) {
  // The countries are given out of order, so the ascending list must come from the survey.
  // Countries 12 and 30 tie at 3 armies and the lower number wins.
  WorldTable world = handWorld(5);
  give(world, {30}, soviet, 3);
  give(world, {12}, soviet, 3);
  give(world, {5}, soviet, 4);
  ComputerState state;
  surveyAttacks(state, world, soviet);
  EXPECT_EQ(ownedOf(state), (std::vector<float>{5, 12, 30}));
  EXPECT_EQ(state.reinforceTarget, 12);
}

TEST(Survey, ReinforceTargetKeptWhenEveryOwnCountryHoldsTenOrMore) {
  WorldTable world = handWorld(5);
  give(world, {5, 12}, soviet, 10);
  ComputerState state;
  state.reinforceTarget = 33;  // left by the other power's survey
  surveyAttacks(state, world, soviet);
  EXPECT_EQ(state.reinforceTarget, 33);
  // Ten armies are too many to qualify but 9.5 are enough, so the limit is strict and counts are
  // not rounded before the test.
  world.armies(12) = 9.5f;
  surveyAttacks(state, world, soviet);
  EXPECT_EQ(state.reinforceTarget, 12);
}

TEST(Survey, OneCandidatePerForeignNeighbourInSlotOrderAndBestRatioPlanned) {
  WorldTable world = handWorld(5);
  give(world, {1}, soviet, 8);  // neighbours 2 and 20
  world.armies(2) = 4;
  world.armies(20) = 2;
  ComputerState state;
  surveyAttacks(state, world, soviet);
  // The ratio is source over target: 8 / 4 = 2 for country 2 and 8 / 2 = 4 for country 20. The
  // plan takes the second although it is listed later.
  EXPECT_EQ(candidatesOf(state), (std::vector<Candidate>{{1, 2, 2}, {1, 20, 4}}));
  EXPECT_EQ(state.plannedAttack.source, 1);
  EXPECT_EQ(state.plannedAttack.target, 20);
}

TEST(Survey, CandidatesBySourceThenNeighbourSlotsWithRowFortyAsListed) {
  WorldTable world = handWorld(2, Side::commonMarket);
  give(world, {40}, soviet, 4);
  give(world, {6}, soviet, 2);
  give(world, {5, 8}, soviet, 2);  // own neighbours of 6 give no candidate
  ComputerState state;
  surveyAttacks(state, world, soviet);
  // Sources come in ascending order, but targets follow the neighbour slots, which is why 39
  // stands before 35. Both of those rate 4 / 2 = 2, and the plan takes the earlier one.
  EXPECT_EQ(candidatesOf(state), (std::vector<Candidate>{{5, 2, 1},
                                                         {5, 3, 1},
                                                         {6, 3, 1},
                                                         {6, 4, 1},
                                                         {6, 7, 1},
                                                         {6, 9, 1},
                                                         {8, 9, 1},
                                                         {8, 10, 1},
                                                         {40, 39, 2},
                                                         {40, 35, 2}}));
  EXPECT_EQ(state.plannedAttack.source, 40);
  EXPECT_EQ(state.plannedAttack.target, 39);
}

TEST(Survey, EqualBestRatiosPlanTheFirstInListOrder) {
  WorldTable world = handWorld(5);
  give(world, {7}, soviet, 6);
  give(world, {15}, soviet, 9);
  // This makes an exact tie, 6 / 2 = 3 from country 7 and 9 / 3 = 3 from country 15. A later
  // candidate must be strictly better to replace the plan.
  world.armies(9) = 2;
  world.armies(16) = 3;
  ComputerState state;
  surveyAttacks(state, world, soviet);
  EXPECT_EQ(state.plannedAttack.source, 7);
  EXPECT_EQ(state.plannedAttack.target, 9);
}

TEST(Survey, RatiosOfOneOrLessPlanNothing) {
  WorldTable world = handWorld(5);
  give(world, {7, 15}, soviet, 5);
  world.armies(16) = 6;
  world.armies(4) = -3;  // a negative target gives a negative ratio, never chosen
  ComputerState state;
  // An old plan is planted so that the test fails if the survey merely leaves the field alone.
  state.plannedAttack = {1, 2};
  surveyAttacks(state, world, soviet);
  // Candidates do exist, such as 5 / 5 = 1 and 5 / 6, so the empty plan comes from the ratio rule
  // and not from an empty list.
  EXPECT_GT(state.candidateCount, 0);
  EXPECT_TRUE(state.plannedAttack.none());
}

TEST(Survey, TargetHoldingZeroIsRatedAsIfItHeldOne) {
  WorldTable world = handWorld(5);
  give(world, {1}, soviet, 3);
  world.armies(2) = 0;
  // Negative zero equals zero and must be replaced by 1 too; a plain division of 3 by it would
  // give minus infinity.
  world.armies(20) = -0.0f;
  ComputerState state;
  surveyAttacks(state, world, soviet);
  EXPECT_EQ(candidatesOf(state), (std::vector<Candidate>{{1, 2, 3}, {1, 20, 3}}));
  EXPECT_EQ(state.plannedAttack.target, 2);
  // A source of 0 against a target of 0 rates 0.
  world.armies(1) = 0;
  surveyAttacks(state, world, soviet);
  // With the target counted as 1 this is 0 / 1 = 0. Dividing 0 by 0 would give NaN, which equals
  // nothing and would fail here.
  EXPECT_EQ(state.candidates[1].ratio, 0);
  EXPECT_TRUE(state.plannedAttack.none());
}

TEST(Survey, SideWithNoCountryFindsNothingAndClearsTheLastSurvey) {
  WorldTable world = handWorld(5);
  give(world, {1}, soviet, 9);
  ComputerState state;
  surveyAttacks(state, world, soviet);
  ASSERT_EQ(state.candidateCount, 2);
  world.owner(1) = code(Side::human);
  // This planted value must survive, since a side without countries has no candidate for
  // reinforcement.
  state.reinforceTarget = 1;
  surveyAttacks(state, world, soviet);
  EXPECT_EQ(state.ownedCount, 0);
  EXPECT_EQ(state.candidateCount, 0);
  EXPECT_TRUE(state.plannedAttack.none());
  EXPECT_EQ(state.reinforceTarget, 1);
  // Place 1 now lies beyond the count of 0, so only a look at the array itself shows whether old
  // entries were wiped.
  EXPECT_EQ(state.candidates[1].source, 0) << "old candidates are cleared";
  EXPECT_EQ(state.owned[1], 0);
}

TEST(Survey, EveryBorderWithAForeignCountryIsKeptBeyondFortyFive) {
  // Every other country to the Soviet Block: more foreign borders than the old 45 places.
  WorldTable world = handWorld(3);
  for (int country = 1; country <= countryCount; country += 2) give(world, {country}, soviet, 4);
  // The expected number is counted straight from the neighbour table, independently of the survey.
  // A slot holding 0 names no neighbour.
  int borders = 0;
  for (int country = 1; country <= countryCount; ++country) {
    if (world.owner(country) != code(soviet)) continue;
    for (int slot = firstNeighbourSlot; slot <= lastNeighbourSlot; ++slot) {
      const int n = static_cast<int>(world.neighbour(country, slot));
      if (n != 0 && world.owner(n) != code(soviet)) ++borders;
    }
  }
  // With 45 borders or fewer the test would prove nothing about the larger list.
  ASSERT_GT(borders, 45);
  ComputerState state;
  surveyAttacks(state, world, soviet);
  EXPECT_EQ(state.candidateCount, borders);
  // Sources ascend, so finding country 43 in the last place shows that the end of the list was not
  // cut off.
  EXPECT_EQ(state.candidates[static_cast<std::size_t>(borders)].source, 43);
}

TEST(Survey, BothOtherSidesAreTargetsAndTheWorldIsUnchanged) {
  WorldTable world = handWorld(4, Side::commonMarket);
  give(world, {2}, Side::human, 4);
  give(world, {1}, Side::commonMarket, 3);
  give(world, {3, 5}, soviet, 4);  // 3: 2, 4, 5, 6; 5: 2, 3, 6, 8
  const WorldTable before = world;
  ComputerState state;
  surveyAttacks(state, world, soviet);
  // Country 2 is the human's and the other targets are the Common Market's. The border between 3
  // and 5 is skipped in both directions because both are the surveying side's own.
  EXPECT_EQ(
      candidatesOf(state),
      (std::vector<Candidate>{{3, 2, 1}, {3, 4, 1}, {3, 6, 1}, {5, 2, 1}, {5, 6, 1}, {5, 8, 1}}));
  EXPECT_EQ(world.cell, before.cell);
}

}  // namespace
}  // namespace conquest
