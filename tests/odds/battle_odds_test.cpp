#include "odds/battle_odds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle_state.hpp"
#include "random/random.hpp"
#include "rules/battle.hpp"
#include "world/world.hpp"

namespace conquest {
namespace {

struct ExactRow {
  int attackers = 0;
  int defenders = 0;
  double win = 0;
  double attackersLeftIfWon = 0;
  double defendersLeftIfLost = 0;
};

// tests/data/odds_exact.csv, written by tests/odds/make_exact_table.py from exact fractions.
std::vector<ExactRow> exactTable() {
  std::ifstream in(CONQUEST_TEST_DATA "/odds_exact.csv");
  std::string line;
  std::getline(in, line);  // the header
  std::vector<ExactRow> rows;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string field[5];
    for (std::string& f : field) std::getline(fields, f, ',');
    // strtod, not stod: a chance such as 4.8E-571 reads as 0 rather than throwing.
    rows.push_back({std::atoi(field[0].c_str()), std::atoi(field[1].c_str()),
                    std::strtod(field[2].c_str(), nullptr), std::strtod(field[3].c_str(), nullptr),
                    std::strtod(field[4].c_str(), nullptr)});
  }
  return rows;
}

// Every pair up to 10 against 10 and larger ones, among them outcomes as rare as 1e-570 whose
// averages come from a battle tilted towards them.
TEST(BattleOdds, AgreeWithExactFractionsWithin1e9) {
  const std::vector<ExactRow> rows = exactTable();
  ASSERT_GE(rows.size(), 100u);
  for (const ExactRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.attackers) + " against " + std::to_string(row.defenders));
    const BattleOdds odds = battleOdds(row.attackers, row.defenders);
    ASSERT_EQ(odds.status, BattleOdds::Status::odds);
    EXPECT_NEAR(odds.win, row.win, 1e-9);
    ASSERT_TRUE(odds.attackersLeftIfWon && odds.defendersLeftIfLost);
    EXPECT_NEAR(*odds.attackersLeftIfWon, row.attackersLeftIfWon, 1e-9);
    EXPECT_NEAR(*odds.defendersLeftIfLost, row.defendersLeftIfLost, 1e-9);
  }
}

// The game's own battle, fought as the human fights on: the tests after every exchange, and "Y"
// at every "GO AGAIN" until one side has no armies left.
struct Sample {
  int won = 0;
  double attackersLeft = 0, attackersLeftSquared = 0;  // sums over the battles won
  double defendersLeft = 0, defendersLeftSquared = 0;  // sums over the battles lost
};

Sample fightOften(int attackers, int defenders, int battles, RandomGenerator& random) {
  WorldTable world;
  world.armies(1) = static_cast<float>(attackers);
  world.armies(2) = static_cast<float>(defenders);
  BattleState battle;
  Sample sample;
  for (int i = 0; i < battles; ++i) {
    startBattle(battle, world, random, 1, 2);
    while (battle.defenderArmies > 0 && battle.attackerArmies > 0) battleExchange(battle, random);
    if (battle.defenderArmies <= 0) {
      ++sample.won;
      sample.attackersLeft += battle.attackerArmies;
      sample.attackersLeftSquared += battle.attackerArmies * battle.attackerArmies;
    } else {
      sample.defendersLeft += battle.defenderArmies;
      sample.defendersLeftSquared += battle.defenderArmies * battle.defenderArmies;
    }
  }
  return sample;
}

// |mean - expected| within 4.5 standard errors of a mean of n values with these sums.
void expectMeanNear(double sum, double sumOfSquares, int n, double expected, const char* what) {
  ASSERT_GT(n, 1) << what;
  const double mean = sum / n;
  const double variance = std::max(0.0, (sumOfSquares - n * mean * mean) / (n - 1));
  EXPECT_NEAR(mean, expected, 4.5 * std::sqrt(variance / n) + 1e-12) << what;
}

TEST(BattleOdds, AgreeWithTheGamesBattleFoughtToTheEnd) {
  RandomGenerator random;
  random.state = 20240522;  // fixed: the same battles in every run
  constexpr int battles = 20000;
  for (const auto& [a, d] : {std::pair{1, 1}, {9, 4}, {5, 5}, {3, 8}, {12, 10}, {40, 25}}) {
    SCOPED_TRACE(std::to_string(a) + " against " + std::to_string(d));
    const BattleOdds odds = battleOdds(a, d);
    const Sample sample = fightOften(a, d, battles, random);
    const double standardError = std::sqrt(odds.win * (1 - odds.win) / battles);
    EXPECT_NEAR(static_cast<double>(sample.won) / battles, odds.win, 4.5 * standardError);
    expectMeanNear(sample.attackersLeft, sample.attackersLeftSquared, sample.won,
                   *odds.attackersLeftIfWon, "attackers left if won");
    expectMeanNear(sample.defendersLeft, sample.defendersLeftSquared, battles - sample.won,
                   *odds.defendersLeftIfLost, "defenders left if lost");
  }
}

struct PlainCase {
  const char* name;
  double attackers;
  double defenders;
  BattleOdds::Status status;
  double win;  // for Status::odds
  std::optional<double> attackersLeftIfWon;
  std::optional<double> defendersLeftIfLost;
};

class OddsWithoutABattle : public testing::TestWithParam<PlainCase> {};

TEST_P(OddsWithoutABattle, SayWhatTheGameDoes) {
  const PlainCase& c = GetParam();
  const BattleOdds odds = battleOdds(c.attackers, c.defenders);
  EXPECT_EQ(odds.status, c.status);
  if (c.status != BattleOdds::Status::odds) return;
  EXPECT_EQ(odds.win, c.win);
  EXPECT_EQ(odds.attackersLeftIfWon, c.attackersLeftIfWon);
  EXPECT_EQ(odds.defendersLeftIfLost, c.defendersLeftIfLost);
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
using Status = BattleOdds::Status;

INSTANTIATE_TEST_SUITE_P(
    Cases, OddsWithoutABattle,
    testing::Values(
        // Fractions the dice never take away, and counts that are no number of armies.
        PlainCase{"FractionalAttacker", 2.5, 3, Status::notWhole, 0, {}, {}},
        PlainCase{"FractionalDefender", 3, 0.5, Status::notWhole, 0, {}, {}},
        PlainCase{"FractionBelowZero", -0.25, 3, Status::notWhole, 0, {}, {}},
        PlainCase{"Infinite", infinity, 3, Status::notWhole, 0, {}, {}},
        PlainCase{"NotANumber", 3, notANumber, Status::notWhole, 0, {}, {}},
        // More than one side rolls in an exchange.
        PlainCase{"AttackerAbove1500", 1501, 3, Status::tooMany, 0, {}, {}},
        PlainCase{"DefenderAbove1500", 3, 1501, Status::tooMany, 0, {}, {}},
        PlainCase{"Huge", 1e30, 1e30, Status::tooMany, 0, {}, {}},
        // A target without armies falls at the first test; an attacker without armies loses.
        PlainCase{"EmptyTarget", 5, 0, Status::odds, 1, 5.0, {}},
        PlainCase{"EmptyTargetOfAHugeAttacker", 1e30, 0, Status::odds, 1, 1e30, {}},
        PlainCase{"BothEmpty", 0, 0, Status::odds, 1, 0.0, {}},
        PlainCase{"NegativeTarget", 3, -2, Status::odds, 1, 3.0, {}},
        PlainCase{"EmptyAttacker", 0, 4, Status::odds, 0, {}, 4.0},
        PlainCase{"NegativeAttacker", -3, 1501, Status::odds, 0, {}, 1501.0}),
    [](const testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace conquest
