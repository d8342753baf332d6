#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "play/play.hpp"
#include "support/row_text.hpp"
#include "support/scripted_terminal.hpp"

namespace conquest {
namespace {

using test::ScriptedTerminal;

std::string rowText(const Game& game, int row) {
  return test::trimmedRow(game.screen.picture(), row);
}

// A game on the graphics screen with the world data loaded, every country given to `side`
// (3 armies each) and the tally set by the test.
struct CycleFixture : ::testing::Test {
  void prepare(Side side, SideTally counts, GameSpeed speed = fastGame) {
    game->screen.enterGraphicsScreen();
    game->speed = speed;
    loadWorldData(game->world);
    for (int c = 1; c <= countryCount; ++c) {
      game->world.owner(c) = code(side);
      game->world.armies(c) = 3;
    }
    game->tally = counts;
  }
  ScriptedTerminal terminal;
  std::unique_ptr<Game> game = std::make_unique<Game>(terminal);
};

struct VictoryCase {
  Side side;
  SideTally tally;
  std::string message;
};

class Victory : public CycleFixture, public ::testing::WithParamInterface<VictoryCase> {};

TEST_P(Victory, AnnouncedBelowTheFreshBoardThenThreeShortPauses) {
  const VictoryCase& victory = GetParam();
  prepare(victory.side, victory.tally);
  game->screen.setCursor(5, 5);
  game->screen.printText("LEFT OVER");  // the board's clear removes it

  EXPECT_EQ(turnCycle(*game, 10), victory.side);
  EXPECT_EQ(game->cyclesBegun, 1);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(rowText(*game, row), row == 24 ? victory.message : "") << row;
  }
  EXPECT_EQ(game->screen.row(), 24);
  EXPECT_EQ(game->screen.column(), 1 + static_cast<int>(victory.message.size()));
  EXPECT_EQ(game->screen.pauseSteps(), 3u * 100u);
  EXPECT_EQ(terminal.pausedSteps, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Victory,
    ::testing::Values(
        VictoryCase{Side::human, {43, 0, 0}, "YOU HAVE CONQUERED THE WORLD"},
        VictoryCase{Side::sovietBlock, {0, 43, 0}, "THE SOVIET BLOCK HAS CONQUERED THE WORLD"},
        VictoryCase{Side::commonMarket, {0, 0, 43}, "THE COMMON MARKET HAS CONQUERED THE WORLD"},
        // The tests run in order and the first to succeed ends the game: one message only.
        VictoryCase{Side::human, {43, 43, 43}, "YOU HAVE CONQUERED THE WORLD"},
        VictoryCase{Side::sovietBlock, {0, 43, 43}, "THE SOVIET BLOCK HAS CONQUERED THE WORLD"}));

TEST_F(CycleFixture, ASlowGameEndsAfterThreeSlowShortPauses) {
  prepare(Side::sovietBlock, {0, 43, 0}, slowGame);
  EXPECT_EQ(turnCycle(*game, 1), Side::sovietBlock);
  EXPECT_EQ(game->screen.pauseSteps(), 6000u);
}

TEST_F(CycleFixture, OnlyAnExactCountOfFortyThreeWins) {
  prepare(Side::commonMarket, {0, 42.5f, 43.5f});
  EXPECT_EQ(turnCycle(*game, 1), std::nullopt);
}

TEST_F(CycleFixture, TheLimitStopsTheRunBeforeTheNextCycleDrawsItsBoard) {
  prepare(Side::commonMarket, {0, 0, 43});  // would win as soon as a board is drawn
  game->cyclesBegun = 4;
  game->screen.setCursor(23, 1);
  game->screen.printText("STILL HERE");
  EXPECT_EQ(turnCycle(*game, 4), std::nullopt);
  EXPECT_EQ(game->cyclesBegun, 4);
  EXPECT_EQ(rowText(*game, 23), "STILL HERE");
}

TEST_F(CycleFixture, WithoutAHumanCountryTheCyclesRunWithNoKeyAsked) {
  prepare(Side::sovietBlock, {0, 43, 0});
  for (int c = 1; c <= countryCount; c += 2) game->world.owner(c) = code(Side::commonMarket);
  game->tally = {0, 21, 22};
  // No key is queued: a human turn, or anything else asking for a key, would stop the run.
  std::optional<Side> winner;
  EXPECT_NO_THROW(winner = turnCycle(*game, 3));
  if (!winner) {
    EXPECT_EQ(game->cyclesBegun, 3);
  }
}

}  // namespace
}  // namespace conquest
