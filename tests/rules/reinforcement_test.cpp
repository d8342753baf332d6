/*
 * Checks the reinforcement allowance, which is a third of a side's country tally, rounded down and
 * at least two, plus a bonus for each continent the side owns whole. Tests build a loaded world,
 * reassign owners and compare the result with sums worked by hand. Tally and owners are set
 * separately, so each part can be tested without the other.
 */
#include "rules/reinforcement.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

#include "world/continents.hpp"

namespace conquest {
namespace {

// A loaded world in which every country belongs to the human.
WorldTable humanWorld() {
  WorldTable world;
  loadWorldData(world);
  for (int country = 1; country <= countryCount; ++country)
    world.owner(country) = code(Side::human);
  return world;
}

// Changes owners only. A test that also needs a matching tally must set it itself.
void give(WorldTable& world, std::initializer_list<int> countries, Side side) {
  for (int country : countries) world.owner(country) = code(side);
}

struct TallyCase {
  float tally;
  float allowance;
};

class AllowanceFromTally : public testing::TestWithParam<TallyCase> {};

TEST_P(AllowanceFromTally, ThirdOfTheTallyAtLeastTwo) {
  // The Soviet Block owns no whole continent here, whatever its tally says.
  const WorldTable world = humanWorld();
  SideTally tally;
  tally.sovietCountries = GetParam().tally;
  EXPECT_EQ(reinforcementAllowance(world, tally, Side::sovietBlock), GetParam().allowance);
}

// A tally of 5 gives 1 and is raised to 2, while 8 gives 2 and 11 gives 3 because the fraction is
// dropped.
INSTANTIATE_TEST_SUITE_P(Cases, AllowanceFromTally,
                         testing::Values(TallyCase{0, 2}, TallyCase{5, 2}, TallyCase{6, 2},
                                         TallyCase{8, 2}, TallyCase{9, 3}, TallyCase{11, 3},
                                         TallyCase{12, 4}, TallyCase{14, 4}, TallyCase{15, 5},
                                         TallyCase{29, 9}, TallyCase{42, 14}, TallyCase{43, 14}));

TEST(Allowance, UsesTheTallyOfTheGivenSide) {
  WorldTable world;
  loadWorldData(world);  // every country Common Market, so it owns every continent
  give(world, {1}, Side::human);
  // The tally is ordered human, Soviet Block, Common Market, and deliberately disagrees with the
  // owners: the human holds one country, yet 30 / 3 = 10 shows that the tally is what counts.
  SideTally tally{30, 20, 12};
  EXPECT_EQ(reinforcementAllowance(world, tally, Side::human), 10);
  EXPECT_EQ(reinforcementAllowance(world, tally, Side::sovietBlock), 6);
  // Continent 1 is broken by country 1; the other five give 2 + 5 + 7 + 5 + 2.
  EXPECT_EQ(reinforcementAllowance(world, tally, Side::commonMarket), 4 + 21);
}

TEST(ContinentBonus, WholeContinentsOnly) {
  WorldTable world = humanWorld();
  EXPECT_EQ(continentBonus(world, Side::sovietBlock), 0);
  // Owning everything earns all six bonuses, 6 + 2 + 5 + 7 + 5 + 2 = 27. Losing continent 1 below
  // takes off its 6 and leaves 21.
  EXPECT_EQ(continentBonus(world, Side::human), 27);

  give(world, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Side::sovietBlock);
  EXPECT_EQ(continentBonus(world, Side::sovietBlock), 6);
  SideTally tally;
  tally.sovietCountries = 10;
  EXPECT_EQ(reinforcementAllowance(world, tally, Side::sovietBlock), 3 + 6);
  EXPECT_EQ(continentBonus(world, Side::human), 21);

  give(world, {34, 35, 39}, Side::sovietBlock);  // all of continent 6 but 40
  EXPECT_EQ(continentBonus(world, Side::sovietBlock), 6);
  give(world, {40}, Side::sovietBlock);
  EXPECT_EQ(continentBonus(world, Side::sovietBlock), 6 + 2);
}

TEST(ContinentBonus, EveryContinentAloneGivesItsBonus) {
  for (const Continent& continent : continents) {
    // A fresh world for each continent keeps earlier ones from adding their bonuses.
    WorldTable world = humanWorld();
    for (int i = 0; i < continent.memberCount; ++i) {
      world.owner(continent.members[static_cast<std::size_t>(i)]) = code(Side::commonMarket);
    }
    EXPECT_EQ(continentBonus(world, Side::commonMarket), continent.bonus);
  }
}

TEST(Allowance, AllFortyThreeCountriesGiveFortyOne) {
  const WorldTable world = humanWorld();
  SideTally tally;
  tally.humanCountries = 43;
  // 43 / 3 rounds down to 14, and the 27 for all continents brings it to 41.
  EXPECT_EQ(reinforcementAllowance(world, tally, Side::human), 41);
}

}  // namespace
}  // namespace conquest
