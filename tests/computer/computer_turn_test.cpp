#include "computer/computer_turn.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "computer/hand_world.hpp"
#include "rules/forced_dice.hpp"
#include "support/scripted_terminal.hpp"

namespace conquest {
namespace {

using test::give;
using test::handWorld;

std::string rowText(const ScreenServices& screen, int row) {
  std::string text;
  for (int column = 1; column <= textColumns; ++column) {
    const std::uint8_t c = screen.picture().cell(row, column);
    text.push_back(c == 0 ? ' ' : static_cast<char>(c));
  }
  return text;
}

// A text row as it should read: the text from `column` on, blanks everywhere else.
std::string row(const std::string& text, int column = 1) {
  std::string line(static_cast<std::size_t>(column - 1), ' ');
  line += text;
  line.resize(textColumns, ' ');
  return line;
}

// What the message rows showed at one pause.
struct Shown {
  int steps;
  std::string row23;
  std::string row24;
};

// Records the message rows at every pause: each pause of a computer turn follows one message.
class RecordingTerminal : public test::ScriptedTerminal {
 public:
  void pause(int steps) override {
    ScriptedTerminal::pause(steps);
    if (screen) shown.push_back({steps, rowText(*screen, 23), rowText(*screen, 24)});
  }
  const ScreenServices* screen = nullptr;
  std::vector<Shown> shown;
};

constexpr int shortPause = fastGame.shortPauseCount;
constexpr int longPause = fastGame.longPauseCount;

class ComputerTurn : public testing::Test {
 protected:
  ComputerTurn() {
    terminal.screen = &game.screen;
    game.speed = fastGame;
    game.screen.enterGraphicsScreen();
    game.world = handWorld(100);  // the human's, too strong to be attacked but by the focus
  }

  // Sets the tally as the allowance should read it (the turn uses the counter as stored).
  void tallies(float human, float soviet, float market) { game.tally = {human, soviet, market}; }

  const Shown& at(std::size_t index) {
    static const Shown none{0, "", ""};
    EXPECT_LT(index, terminal.shown.size());
    return index < terminal.shown.size() ? terminal.shown[index] : none;
  }

  RecordingTerminal terminal;
  Game game{terminal};
};

TEST_F(ComputerTurn, EntryShowsTheTurnMessageAtRow23Column30ThenPausesShort) {
  tallies(43, 0, 0);
  computerTurn(game, sovietBlockProfile);
  EXPECT_EQ(at(0).steps, shortPause);
  EXPECT_EQ(at(0).row23, row("SOVIET BLOCK'S TURN", 30));
  EXPECT_EQ(at(0).row24, row(""));
  EXPECT_EQ(terminal.shown.size(), 1u);
}

TEST_F(ComputerTurn, OnlyTheCommonMarketRedrawsOnEntry) {
  tallies(43, 0, 0);
  game.screen.setCursor(5, 1);
  game.screen.printText("LEFT OVER");
  computerTurn(game, sovietBlockProfile);
  EXPECT_EQ(rowText(game.screen, 5), row("LEFT OVER"));
  computerTurn(game, commonMarketProfile);
  EXPECT_EQ(rowText(game.screen, 5), row(""));
  EXPECT_EQ(at(1).row23, row("COMMON MARKET'S TURN", 30));
}

TEST_F(ComputerTurn, PowerWithNoCountryGivesOneArmyToTheReinforceTargetAndOneToRecordZero) {
  tallies(40, 0, 3);
  game.computer.reinforceTarget = 30;  // a human country, left by the other power
  computerTurn(game, sovietBlockProfile);
  EXPECT_EQ(game.world.armies(30), 101);
  EXPECT_EQ(game.world.armies(0), 1);
  EXPECT_EQ(game.reinforcementPool, 0);

  game.computer.reinforceTarget = 0;  // before any survey: record 0 takes both
  computerTurn(game, sovietBlockProfile);
  EXPECT_EQ(game.world.armies(0), 3);
}

TEST_F(ComputerTurn, NoPlannedAttackAtTheFirstStepPlacesOneAndSendsTheRestToRecordZero) {
  // Continent 2 whole (bonus 2), every ratio below 1: nothing is planned. Tally 9 gives 3 + 2.
  give(game.world, {11, 12, 13, 14}, Side::sovietBlock, 10);
  tallies(30, 9, 4);
  game.computer.reinforceTarget = 30;
  const WorldTable before = game.world;
  computerTurn(game, sovietBlockProfile);
  EXPECT_EQ(game.world.armies(30), 101);
  EXPECT_EQ(game.world.armies(0), 4);
  for (int country = 11; country <= 14; ++country) EXPECT_EQ(game.world.armies(country), 10);
  EXPECT_EQ(game.world.cell[ownerSlot], before.cell[ownerSlot]);
  EXPECT_EQ(terminal.shown.size(), 1u) << "no attack announced";
}

struct OpeningCase {
  const char* name;
  const SideProfile* profile;
  float sourceBefore;  // armies of country 1 before the pool of tally / 3 is placed
  float targetArmies;  // armies of country 2
  float tally;
  bool attacks;
};

class Opening : public ComputerTurn, public testing::WithParamInterface<OpeningCase> {};

TEST_P(Opening, PoolGoesToThePlannedSourceThenTheRatioAndMinimumDecide) {
  const OpeningCase& c = GetParam();
  const Side side = c.profile->side;
  give(game.world, {1}, side, c.sourceBefore);  // neighbours 2 and 20 (100 armies)
  game.world.armies(2) = c.targetArmies;
  game.tally.of(side) = c.tally;
  game.tally.humanCountries = 43 - c.tally;
  const float pool = std::floor(c.tally / 3) < 2 ? 2 : std::floor(c.tally / 3);
  computerTurn(game, *c.profile);
  if (!c.attacks) {
    EXPECT_EQ(game.world.armies(1), c.sourceBefore + pool) << "the pool stays on the source";
    EXPECT_EQ(game.world.armies(2), c.targetArmies);
    EXPECT_EQ(terminal.shown.size(), 1u) << "no announcement";
    return;
  }
  ASSERT_GE(terminal.shown.size(), 2u);
  const int a = static_cast<int>(c.sourceBefore + pool);
  const int d = static_cast<int>(c.targetArmies);
  EXPECT_EQ(at(1).row23, row(" 1  ATTACKING  2 "));
  EXPECT_EQ(at(1).row24, row(" " + std::to_string(a) + "  OF THEIR TROOPS AGAINST  " +
                             std::to_string(d) + "  OF YOUR'S"));
  EXPECT_EQ(at(1).steps, shortPause);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Opening,
    testing::Values(
        // 1.7 x 4 = 6.8 <= 7 and 7 >= 5.
        OpeningCase{"SovietSevenAgainstFour", &sovietBlockProfile, 3, 4, 12, true},
        // 2.3 x 4 = 9.2 > 7.
        OpeningCase{"MarketSevenAgainstFour", &commonMarketProfile, 3, 4, 12, false},
        OpeningCase{"SovietFourAgainstOneIsBelowTheMinimum", &sovietBlockProfile, 2, 1, 3, false},
        OpeningCase{"SovietSeventeenAgainstTen", &sovietBlockProfile, 15, 10, 3, true},
        OpeningCase{"SovietSixteenAgainstTen", &sovietBlockProfile, 14, 10, 3, false},
        OpeningCase{"MarketTwentyThreeAgainstTen", &commonMarketProfile, 21, 10, 3, true},
        OpeningCase{"MarketTwentyTwoAgainstTen", &commonMarketProfile, 20, 10, 3, false},
        OpeningCase{"MarketFiveIsBelowTheMinimum", &commonMarketProfile, 3, 1, 3, false}),
    [](const testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

TEST_F(ComputerTurn, RatioIsExactAtItsDecimalValueForFractionalDefenders) {
  // 6 attackers: the boundary is 60 / 17 defenders. Just below it the attack is made, just above
  // it not, however 1.7 rounds in single precision.
  float below = static_cast<float>(60.0 / 17.0);
  while (17.0 * below > 60.0) below = std::nextafter(below, 0.0f);
  const float above = std::nextafter(below, 10.0f);
  for (const float defenders : {below, above}) {
    game.world = handWorld(100);
    give(game.world, {1}, Side::sovietBlock, 4);
    game.world.armies(2) = defenders;
    tallies(42, 1, 0);
    terminal.shown.clear();
    game.random = RandomGenerator{1};
    computerTurn(game, sovietBlockProfile);
    EXPECT_EQ(terminal.shown.size() > 1, defenders == below) << defenders;
  }
}

TEST_F(ComputerTurn, StatusAfterAnExchangeAndFightingOnAtSeventeenAgainstTen) {
  // 27 against 12: the attacker loses 10 of the 12 pairs, leaving 17 against 10, which still
  // meets 1.7: the status is shown, then a short pause and the next exchange.
  give(game.world, {1}, Side::sovietBlock, 25);
  game.world.armies(2) = 12;
  tallies(42, 1, 0);
  game.random = test::stateWhere(39, [](const std::vector<int>& dice) {
    int attackerLosses = 0;
    for (int k = 0; k < 12; ++k)
      attackerLosses += dice[static_cast<std::size_t>(27 + k)] >= dice[k];
    return attackerLosses == 10;
  });
  RandomGenerator afterFirstExchange = game.random;
  for (int i = 0; i < 39; ++i) afterFirstExchange.nextFraction();
  computerTurn(game, sovietBlockProfile);
  ASSERT_GE(terminal.shown.size(), 3u);
  EXPECT_EQ(at(1).row24, row(" 27  OF THEIR TROOPS AGAINST  12  OF YOUR'S"));
  EXPECT_EQ(at(2).row23, row(" 1  ATTACKING  2 "));
  EXPECT_EQ(at(2).row24, row(" 17  AGAINST  10 "));
  EXPECT_EQ(at(2).steps, shortPause);
  EXPECT_NE(game.random.state, afterFirstExchange.state) << "a second exchange was fought";
}

TEST_F(ComputerTurn, StopsAtSixteenAgainstTenWritesBothCountsBackAndEndsTheTurn) {
  give(game.world, {1}, Side::sovietBlock, 24);
  game.world.armies(2) = 12;
  tallies(42, 1, 0);
  game.random = test::stateWhere(38, [](const std::vector<int>& dice) {
    int attackerLosses = 0;
    for (int k = 0; k < 12; ++k)
      attackerLosses += dice[static_cast<std::size_t>(26 + k)] >= dice[k];
    return attackerLosses == 10;
  });
  computerTurn(game, sovietBlockProfile);
  EXPECT_EQ(game.world.armies(1), 16);
  EXPECT_EQ(game.world.armies(2), 10);
  EXPECT_EQ(game.world.owner(2), code(Side::human));
  // The banner's pause only: the stop itself does not pause, and the next step, planning the
  // same attack, fails its opening test.
  EXPECT_EQ(terminal.shown.size(), 2u);
  EXPECT_EQ(rowText(game.screen, 24), row("")) << "the board was redrawn after the stop";
}

TEST_F(ComputerTurn, StopsAtSixAgainstFour) {
  // 10 against 5: the attacker loses 4 of 5 pairs; 1.7 x 4 = 6.8 > 6.
  give(game.world, {1}, Side::sovietBlock, 8);
  game.world.armies(2) = 5;
  tallies(42, 1, 0);
  game.random = test::stateWhere(15, [](const std::vector<int>& dice) {
    int attackerLosses = 0;
    for (int k = 0; k < 5; ++k) attackerLosses += dice[static_cast<std::size_t>(10 + k)] >= dice[k];
    return attackerLosses == 4;
  });
  computerTurn(game, sovietBlockProfile);
  EXPECT_EQ(game.world.armies(1), 6);
  EXPECT_EQ(game.world.armies(2), 4);
}

struct ConquestCase {
  const char* name;
  Side loser;
  std::string ownerName;
};

class Conquest : public ComputerTurn, public testing::WithParamInterface<ConquestCase> {};

TEST_P(Conquest, HalfOfNineMovesInAndTheTalliesFollowTheOwner) {
  // The Soviet Block holds 12, 13, 14 of continent 2 and attacks 11 from 12 with 7 + 2 = 9.
  const ConquestCase& c = GetParam();
  game.world = handWorld(100, c.loser);
  give(game.world, {12}, Side::sovietBlock, 7);
  give(game.world, {13, 14}, Side::sovietBlock, 1);
  game.world.armies(11) = 2;
  game.tally = {};
  game.tally.sovietCountries = 3;
  game.tally.of(c.loser) = 40;
  game.computer.reinforceTarget = 30;
  // Both pairs go to the attacker: nine attacker dice, then two defender dice.
  game.random =
      test::stateWhere(11, [](const std::vector<int>& d) { return d[0] > d[9] && d[1] > d[10]; });
  computerTurn(game, sovietBlockProfile);

  ASSERT_EQ(terminal.shown.size(), 3u);
  EXPECT_EQ(at(1).row23, row(" 12  ATTACKING  11 "));
  EXPECT_EQ(at(1).row24, row(" 9  OF THEIR TROOPS AGAINST  2  OF " + c.ownerName + "'S"));
  EXPECT_EQ(at(2).steps, longPause);
  EXPECT_EQ(at(2).row23, row("THEY HAVE WON THE COUNTRY"));
  EXPECT_EQ(at(2).row24, row(""));

  EXPECT_EQ(game.world.owner(11), code(Side::sovietBlock));
  EXPECT_EQ(game.world.armies(12), 5);
  EXPECT_EQ(game.world.armies(11), 4);
  EXPECT_EQ(game.tally.of(c.loser), 39);
  EXPECT_EQ(game.tally.sovietCountries, 4);
  // Continent 2 is now whole and every other ratio is below 1: the next step plans nothing, and
  // with the pool spent nothing is placed.
  EXPECT_EQ(game.world.armies(13), 1);
  EXPECT_EQ(game.world.armies(30), 100);
  EXPECT_EQ(game.world.armies(0), 0);
  EXPECT_EQ(game.computer.reinforceTarget, 13);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Conquest,
    testing::Values(ConquestCase{"FromTheHuman", Side::human, "YOUR"},
                    ConquestCase{"FromTheCommonMarket", Side::commonMarket, "COMMON MARKET"}),
    [](const testing::TestParamInfo<ConquestCase>& info) { return std::string(info.param.name); });

TEST_F(ComputerTurn, CommonMarketNamesTheSovietBlockInItsBanner) {
  game.world = handWorld(100, Side::sovietBlock);
  give(game.world, {1}, Side::commonMarket, 5);
  game.world.armies(2) = 3;
  tallies(0, 42, 1);
  computerTurn(game, commonMarketProfile);
  ASSERT_GE(terminal.shown.size(), 2u);
  EXPECT_EQ(at(1).row24, row(" 7  OF THEIR TROOPS AGAINST  3  OF SOVIET BLOCK'S"));
}

TEST_F(ComputerTurn, DefenderBelowOneArmyIsBeaten) {
  // Half an army rolls no die and loses no pair; it falls at once instead of holding forever.
  give(game.world, {1}, Side::sovietBlock, 3);
  game.world.armies(2) = 0.5f;
  tallies(42, 1, 0);
  computerTurn(game, sovietBlockProfile);
  EXPECT_EQ(game.world.owner(2), code(Side::sovietBlock));
  EXPECT_EQ(game.world.armies(1), 3);
  EXPECT_EQ(game.world.armies(2), 2);
  EXPECT_EQ(game.tally.sovietCountries, 2);
  EXPECT_EQ(game.tally.humanCountries, 41);
}

TEST_F(ComputerTurn, TargetHoldingNoArmiesFallsWithoutABattle) {
  give(game.world, {1}, Side::sovietBlock, 4);
  game.world.armies(2) = 0;
  tallies(42, 1, 0);
  const RandomGenerator before = game.random;
  computerTurn(game, sovietBlockProfile);
  EXPECT_EQ(game.world.owner(2), code(Side::sovietBlock));
  EXPECT_EQ(game.world.armies(1), 3);
  EXPECT_EQ(game.world.armies(2), 3);
  RandomGenerator expected = before;
  for (int i = 0; i < 6; ++i) expected.nextFraction();  // six attacker dice, no defender die
  EXPECT_EQ(game.random.state, expected.state);
}

TEST(ComputerTurns, WholeGamesKeepTheTallyTrueAndEveryTurnEnds) {
  // Many dealt worlds, played by the two computer powers alone: every turn returns, and the tally
  // kept by the conquests always matches the owners on the board.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    test::ScriptedTerminal terminal;
    Game game{terminal};
    game.speed = fastGame;
    game.screen.enterGraphicsScreen();
    game.random.state = seed;
    loadWorldData(game.world);
    dealCountries(game.world, game.random);
    countTallies(game.world, game.tally);
    placeStartingArmies(game.world, game.random);
    for (int cycle = 0; cycle < 60; ++cycle) {
      computerTurn(game, sovietBlockProfile);
      computerTurn(game, commonMarketProfile);
      SideTally counted;
      countTallies(game.world, counted);
      ASSERT_EQ(game.tally.humanCountries, counted.humanCountries) << seed << " " << cycle;
      ASSERT_EQ(game.tally.sovietCountries, counted.sovietCountries) << seed << " " << cycle;
      ASSERT_EQ(game.tally.marketCountries, counted.marketCountries) << seed << " " << cycle;
      ASSERT_EQ(game.reinforcementPool, 0);
    }
  }
}

}  // namespace
}  // namespace conquest
