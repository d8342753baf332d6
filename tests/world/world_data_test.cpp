/*
 * Checks the fixed map data and the random deal that starts a game. Each test that needs a world
 * loads a fresh table, so the deal's changes do not reach the others. Loading comes first, then
 * the deal of owners, then the starting armies, with the last two drawing from one generator,
 * whose state therefore depends on that order. Owners are stored as 0 for the Common Market, 1 for
 * the human and 2 for the Soviet Block.
 */
#include <gtest/gtest.h>

#include "world/adjacency.hpp"
#include "world/continents.hpp"
#include "world/world.hpp"

namespace conquest {
namespace {

WorldTable loaded() {
  WorldTable world;
  loadWorldData(world);
  return world;
}

TEST(WorldData, LoadingLeavesEveryCountryCommonMarketWithNoArmiesAndRecordZeroEmpty) {
  const WorldTable world = loaded();
  for (int country = 1; country <= countryCount; ++country) {
    EXPECT_EQ(world.owner(country), 0);
    EXPECT_EQ(world.armies(country), 0);
  }
  // Record 0 belongs to no country, which leaves 0 free to mark an unused neighbour slot.
  for (int slot = 0; slot < slotCount; ++slot) EXPECT_EQ(world.cell[slot][0], 0);
}

TEST(WorldData, NeighbourRowsAsListed) {
  const WorldTable world = loaded();
  // Neighbours stand in slots 3 to 8 of a country's record, moved here to 0 to 5; unused slots at
  // the end hold 0.
  auto row = [&](int country) {
    std::array<float, 6> slots{};
    for (int s = 3; s <= 8; ++s) slots[s - 3] = world.neighbour(country, s);
    return slots;
  };
  EXPECT_EQ(row(40), (std::array<float, 6>{39, 35, 0, 0, 0, 0}));
  EXPECT_EQ(row(43), (std::array<float, 6>{14, 41, 0, 0, 0, 0}));
  EXPECT_EQ(row(6), (std::array<float, 6>{3, 4, 5, 7, 8, 9}));
}

TEST(WorldData, AdjacencyIsSymmetricWithEightyPairsAndNoSelfOrRepeat) {
  const WorldTable world = loaded();
  int entries = 0;
  for (int a = 1; a <= countryCount; ++a) {
    int count = 0;
    bool gap = false;
    for (int s = 3; s <= 8; ++s) {
      const float b = world.neighbour(a, s);
      if (b == 0) {
        gap = true;
        continue;
      }
      EXPECT_FALSE(gap) << "slots of " << a << " are filled without gaps";
      EXPECT_NE(b, a);
      EXPECT_TRUE(isNeighbour(b, static_cast<float>(a))) << a << "-" << b;
      // Only later slots are compared, so each pair is checked once; b is not 0 here, so empty
      // slots cannot count as repeats.
      for (int t = s + 1; t <= 8; ++t) EXPECT_NE(world.neighbour(a, t), b);
      ++count;
    }
    EXPECT_GE(count, 2);
    EXPECT_LE(count, 6);
    entries += count;
  }
  // Each border is listed from both of its ends, so 80 pairs make 160 entries.
  EXPECT_EQ(entries, 160);
}

TEST(WorldData, ContinentsPartitionTheCountries) {
  std::array<int, 44> seen{};
  std::array<int, 6> counts{};
  std::array<float, 6> bonuses{};
  for (int n = 0; n < continentCount; ++n) {
    counts[n] = continents[n].memberCount;
    bonuses[n] = continents[n].bonus;
    for (int i = 0; i < continents[n].memberCount; ++i) ++seen[continents[n].members[i]];
  }
  EXPECT_EQ(counts, (std::array<int, 6>{10, 4, 7, 10, 8, 4}));
  EXPECT_EQ(bonuses, (std::array<float, 6>{6, 2, 5, 7, 5, 2}));
  EXPECT_EQ(seen[0], 0);
  // The member counts add up to 43, and each country is seen once, so none is missing and none is
  // shared.
  for (int c = 1; c <= countryCount; ++c) EXPECT_EQ(seen[c], 1) << c;
}

TEST(CountryIndex, RoundsHalfToEvenAndRefusesWhatAddressesNoCountry) {
  struct Case {
    float typed;
    std::optional<int> country;
  };
  // Rounding comes before the range check: 43.5 goes to the even 44 and is refused, while -0.4
  // goes to 0 and is accepted. Huge values, infinity and NaN must be refused before any conversion
  // to int, which would be undefined for them.
  const Case cases[] = {{7.5f, 8},
                        {6.5f, 6},
                        {0.0f, 0},
                        {43.0f, 43},
                        {43.4f, 43},
                        {43.5f, std::nullopt},
                        {-0.4f, 0},
                        {-0.6f, std::nullopt},
                        {44.0f, std::nullopt},
                        {1e30f, std::nullopt},
                        {-1.0f, std::nullopt},
                        {std::numeric_limits<float>::infinity(), std::nullopt},
                        {std::numeric_limits<float>::quiet_NaN(), std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(countryIndex(c.typed), c.country) << c.typed;
  }
}

TEST(Deal, SeedZeroDealsThirtySevenDrawsAndStartingArmies) {
  WorldTable world = loaded();
  RandomGenerator random;
  dealCountries(world, random);
  RandomGenerator after37;
  for (int i = 0; i < 37; ++i) after37.nextFraction();
  // Equal states show that the deal took exactly 37 draws; drawing again for a country already
  // dealt would have moved the generator further.
  EXPECT_EQ(random.state, after37.state);
  // Draw 1 (u = 0) gives country 1 to the human; draw 2 (u = 0.0314) gives country 2 to the
  // Soviet Block.
  EXPECT_EQ(world.owner(1), 1);
  EXPECT_EQ(world.owner(2), 2);
  EXPECT_EQ(world.owner(43), 0);
  SideTally tally;
  countTallies(world, tally);
  EXPECT_EQ(tally.humanCountries + tally.sovietCountries + tally.marketCountries, 43);
  EXPECT_LE(tally.humanCountries, 18);
  EXPECT_LE(tally.sovietCountries, 18);
  // This follows from the two limits above: 43 - 18 - 18 = 7.
  EXPECT_GE(tally.marketCountries, 7);
  placeStartingArmies(world, random);
  for (int c = 1; c <= countryCount; ++c) {
    EXPECT_GE(world.armies(c), 2);
    EXPECT_LE(world.armies(c), 5);
  }
  EXPECT_EQ(world.armies(0), 0);
}

TEST(Deal, ADrawOnACountryAlreadyDealtIsLost) {
  // Find a seed whose first two draws land on the same country.
  for (std::uint32_t seed = 0; seed < 200000; ++seed) {
    // The probe repeats the deal's first two draws on a generator of its own, so the deal below
    // can start from the same seed untouched.
    RandomGenerator probe{seed};
    const float first = drawWhole(probe, 1, 42);
    const float second = drawWhole(probe, 1, 42);
    if (first != second) continue;
    WorldTable world = loaded();
    RandomGenerator random{seed};
    dealCountries(world, random);
    // The first draw gives the country to the human and the second would give it to the Soviet
    // Block, so an owner of 1 shows that the second changed nothing.
    EXPECT_EQ(world.owner(static_cast<int>(first)), 1);
    return;
  }
  GTEST_SKIP() << "no seed with a repeated first draw in range";
}

}  // namespace
}  // namespace conquest
