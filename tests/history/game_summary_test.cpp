#include "history/game_summary.hpp"

#include <gtest/gtest.h>

#include <string>

#include "odds/battle_odds.hpp"
#include "session/key_script.hpp"

namespace conquest {
namespace {

GameSummary summary(const std::string& script) {
  return summarizeGame(parseKeyScript(script));
}

// Seed 0, fast game, four armies on country 30 (9 armies), then the attack on 22 (4 armies):
// the first exchange leaves 6 against 3.
const std::string attack = "0\nF 30,4\nA22\n30\n";

TEST(GameSummary, TellsTheSeedCyclesAndWinner) {
  EXPECT_FALSE(summary("").seed);
  EXPECT_FALSE(summary("12").seed);  // not read yet
  const std::optional<float> negativeZero = summary("-0\nF").seed;
  ASSERT_TRUE(negativeZero);
  EXPECT_TRUE(std::signbit(*negativeZero));
  EXPECT_EQ(summary("2.5\nS").seed, 2.5f);
  const GameSummary opening = summary("0\nF 30,4\nP");
  EXPECT_EQ(opening.seed, 0.0f);
  EXPECT_EQ(opening.cycles, 2);
  EXPECT_FALSE(opening.winner);
}

TEST(GameSummary, AGameThatIsWon) {
  std::vector<Key> keys;
  std::string error;
  ASSERT_TRUE(
      loadKeyScript(std::string(CONQUEST_TEST_DATA) + "/seed0_market_wins.keys", keys, error));
  const GameSummary won = summarizeGame(keys);
  EXPECT_EQ(won.winner, Side::commonMarket);
  EXPECT_GT(won.cycles, 1);
  EXPECT_EQ(won.luck.battles, 0);  // the human only places and passes
}

// The luck of a battle is what it got against what its opening counts promised.
TEST(GameSummary, WeighsEachBattleAgainstItsOdds) {
  const double opening = battleOdds(9, 4).win;
  // Broken off after the first exchange: it got the chance its counts then gave.
  const DiceLuck brokenOff = summary(attack + "N").luck;
  EXPECT_EQ(brokenOff.battles, 1);
  EXPECT_NEAR(brokenOff.expected, opening, 1e-12);
  EXPECT_NEAR(brokenOff.got, battleOdds(6, 3).win, 1e-12);
  EXPECT_NEAR(brokenOff.luck(), battleOdds(6, 3).win - opening, 1e-12);
  // Fought on to its end: it got 1 or 0.
  const DiceLuck fought = summary(attack + std::string(20, 'Y')).luck;
  EXPECT_EQ(fought.battles, 1);
  EXPECT_NEAR(fought.expected, opening, 1e-12);
  EXPECT_TRUE(fought.got == 0.0 || fought.got == 1.0);
  // The battle still under way when the keys ran out is not counted.
  EXPECT_EQ(summary(attack).luck.battles, 0);
  // Two battles add up.
  const DiceLuck two = summary(attack + "N" + "A22\n30\nN").luck;
  EXPECT_EQ(two.battles, 2);
  EXPECT_NEAR(two.expected, opening + battleOdds(6, 3).win, 1e-12);
}

}  // namespace
}  // namespace conquest
