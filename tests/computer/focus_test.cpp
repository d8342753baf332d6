#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/hand_world.hpp"
#include "computer/survey.hpp"

namespace conquest {
namespace {

constexpr Side soviet = Side::sovietBlock;

struct Holding {
  std::vector<int> countries;
  float armies;
};

struct FocusCase {
  const char* name;
  std::vector<Holding> soviet;   // the rest of the world is the human's
  std::vector<Holding> foreign;  // human countries with other than 1 army
  PlannedAttack surveyPlan;      // what the survey alone plans
  PlannedAttack focusPlan;       // what the focus makes of it
};

class Focus : public testing::TestWithParam<FocusCase> {};

TEST_P(Focus, PlansTheBestAttackFromTheLargestPartialContinent) {
  const FocusCase& c = GetParam();
  WorldTable world = test::handWorld(1);
  for (const Holding& h : c.soviet) {
    for (int country : h.countries) test::give(world, {country}, soviet, h.armies);
  }
  for (const Holding& h : c.foreign) {
    for (int country : h.countries) world.armies(country) = h.armies;
  }
  ComputerState state;
  surveyAttacks(state, world, soviet);
  ASSERT_EQ(state.plannedAttack.source, c.surveyPlan.source);
  ASSERT_EQ(state.plannedAttack.target, c.surveyPlan.target);
  const ComputerState surveyed = state;
  focusContinent(state, world, soviet);
  EXPECT_EQ(state.plannedAttack.source, c.focusPlan.source);
  EXPECT_EQ(state.plannedAttack.target, c.focusPlan.target);
  EXPECT_EQ(state.candidateCount, surveyed.candidateCount) << "only the plan changes";
  EXPECT_EQ(state.reinforceTarget, surveyed.reinforceTarget);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Focus,
    testing::Values(
        // 3 of 10 beats 1 of 4; the survey's stronger attack from continent 2 is replaced.
        FocusCase{"ThreeTenthsBeatsAQuarter", {{{1, 2, 3}, 2}, {{11}, 9}}, {}, {11, 12}, {1, 20}},
        // A whole continent takes no part: 1 of 10 is chosen over 4 of 4.
        FocusCase{"WholeContinentSkipped", {{{11, 12, 13, 14}, 9}, {{1}, 2}}, {}, {12, 10}, {1, 2}},
        // Equal shares: the highest-numbered continent wins.
        FocusCase{
            "EqualHalvesTakeContinentSix", {{{11, 12}, 9}, {{39, 40}, 2}}, {}, {11, 13}, {39, 34}},
        FocusCase{"FiveTenthsEqualsTwoQuartersTakeContinentTwo",
                  {{{1, 2, 3, 4, 5}, 9}, {{11, 12}, 2}},
                  {},
                  {1, 20},
                  {11, 13}},
        FocusCase{"FourEighthsEqualsTwoQuarters",
                  {{{32, 33, 36, 37}, 9}, {{39, 40}, 2}},
                  {},
                  {32, 29},
                  {39, 34}},
        // Only whole continents (2 and 6): the survey's plan stands.
        FocusCase{"OnlyWholeContinentsKeepTheSurveyPlan",
                  {{{11, 12, 13, 14, 34, 39, 40}, 2}, {{35}, 9}},
                  {},
                  {35, 20},
                  {35, 20}},
        // The chosen continent has no candidate rated above 0: the plan stands.
        FocusCase{"NoPositiveRatioInTheChosenContinent",
                  {{{1, 2, 3}, 0}, {{11}, 9}},
                  {},
                  {11, 12},
                  {11, 12}},
        FocusCase{"NegativeTargetsInTheChosenContinentAreNotTaken",
                  {{{1}, 3}},
                  {{{2, 20}, -1}},
                  {0, 0},
                  {0, 0}},
        // Any ratio above 0 from the chosen continent replaces a better plan elsewhere.
        FocusCase{"WeakerAttackFromTheChosenContinentReplacesTheSurveyPlan",
                  {{{1, 2, 3}, 4}, {{11}, 2}},
                  {{{20, 4, 5, 6}, 5}},
                  {11, 12},
                  {1, 20}},
        FocusCase{
            "NoSurveyPlanYetTheFocusPlansAnAttack", {{{1}, 1}}, {{{2, 20}, 2}}, {0, 0}, {1, 2}},
        // With continent 6 chosen only sources 34, 35, 39, 40 count; 20's attack on 35 does not.
        FocusCase{"OnlySourcesInTheChosenContinent",
                  {{{39, 40}, 1}, {{20}, 9}},
                  {{{35}, 1}},
                  {20, 1},
                  {39, 34}},
        // Of equal ratios in the chosen continent the first in list order wins; a better one
        // later replaces it.
        FocusCase{"BestRatioInTheChosenContinent",
                  {{{1, 2}, 2}, {{3}, 6}, {{11}, 9}},
                  {},
                  {11, 12},
                  {3, 4}}),
    [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST(Focus, SideWithNoCountryLeavesThePlan) {
  const WorldTable world = test::handWorld(1);
  ComputerState state;
  surveyAttacks(state, world, soviet);
  state.plannedAttack = {7, 9};
  focusContinent(state, world, soviet);
  EXPECT_EQ(state.plannedAttack.source, 7);
  EXPECT_EQ(state.plannedAttack.target, 9);
}

}  // namespace
}  // namespace conquest
