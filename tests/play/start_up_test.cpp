/*
 * Drives the game's start with keys queued in a scripted terminal and checks what it leaves on the
 * screen and in the game state. The seed is a typed line ending in a newline, and the keys after
 * it answer the speed question and then the tally screen, so the order of the script matters. Some
 * tests call the steps one by one, in the order the game needs: questions, world, deal. The last
 * two run the whole game and check how a stop raised in the terminal becomes an outcome.
 */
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

// The terminal is declared before the game, so it is built before the game that is constructed
// from it and destroyed after it.
struct Started {
  explicit Started(std::string_view typed)
      : terminal(typed), game(std::make_unique<Game>(terminal)) {}
  ScriptedTerminal terminal;
  std::unique_ptr<Game> game;
};

struct SpeedCase {
  Key key;
  GameSpeed speed;
};

class SpeedQuestion : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedQuestion, OnlyCapitalFGivesTheFastGame) {
  Started run("0\n");
  // The key is queued as a Key because a scan code cannot stand in the typed text.
  run.terminal.press(GetParam().key);
  askSeedAndSpeed(*run.game);
  EXPECT_EQ(run.game->speed.shortPauseCount, GetParam().speed.shortPauseCount);
  EXPECT_EQ(run.game->speed.longPauseCount, GetParam().speed.longPauseCount);
  // One key is enough even when it is neither F nor S: the question is not asked again.
  EXPECT_EQ(run.terminal.keysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedQuestion,
                         ::testing::Values(SpeedCase{Key::character('F'), fastGame},
                                           SpeedCase{Key::character('f'), slowGame},
                                           SpeedCase{Key::character('S'), slowGame},
                                           SpeedCase{Key::character(' '), slowGame},
                                           SpeedCase{Key::character(13), slowGame},
                                           SpeedCase{Key::scanCode(72), slowGame}));

TEST(StartUp, TheDialogueStandsOnRowsTwoToFourOfTheTextScreen) {
  Started run("7\nF");
  askSeedAndSpeed(*run.game);
  const Game& game = *run.game;
  EXPECT_EQ(game.screen.picture().mode(), DisplayMode::text);
  EXPECT_EQ(rowText(game, 1), "");
  EXPECT_EQ(rowText(game, 2), "Random Number Seed? 7");
  EXPECT_EQ(rowText(game, 3), "PLEASE MAKE SURE THAT YOUR CAPS LOCK IS ON");
  // Row 2 ends with the typed 7, but no F follows here: the speed key is not echoed.
  EXPECT_EQ(rowText(game, 4), "WOULD YOU LIKE A FAST OR SLOW GAME (F/S)");
  EXPECT_EQ(game.screen.row(), 5);
  EXPECT_EQ(game.screen.column(), 1);
  EXPECT_EQ(game.random.state, 1088421888u);  // 7.0f
}

TEST(StartUp, InitializingHasScrolledToRowTwentyThreeWhenTheDealBegins) {
  Started run("0\nF");
  askSeedAndSpeed(*run.game);
  Game& game = *run.game;
  // The counts start away from zero, so the zeros below show that they were reset.
  game.tally = {5, 6, 7};
  initializeWorld(game);
  EXPECT_EQ(game.screen.picture().mode(), DisplayMode::graphics);
  for (int row = 1; row <= 25; ++row) {
    // The leading blanks are kept in the row's text: 34 of them put the word in columns 35 to 46.
    EXPECT_EQ(rowText(game, row), row == 23 ? std::string(34, ' ') + "INITIALIZING" : "") << row;
  }
  EXPECT_EQ(game.screen.row(), 24);
  EXPECT_EQ(game.screen.column(), 1);
  EXPECT_EQ(game.tally.humanCountries, 0);
  EXPECT_EQ(game.tally.sovietCountries, 0);
  EXPECT_EQ(game.tally.marketCountries, 0);
  EXPECT_EQ(game.world.neighbour(40, 3), 39);  // the world data is loaded, nothing dealt yet
  EXPECT_EQ(game.world.owner(1), 0);

  dealOpening(game);  // clears the screen first
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(game, row), "") << row;
  EXPECT_EQ(game.tally.humanCountries + game.tally.sovietCountries + game.tally.marketCountries,
            43);
}

TEST(StartUp, TheFirstKeyDecidesAndTheNextEndsTheTallyScreen) {
  // The x answers the speed question and gives the slow game; the F then only ends the tally
  // screen.
  Started run("0\nxF");
  startUp(*run.game);
  EXPECT_EQ(run.game->speed.shortPauseCount, slowGame.shortPauseCount);
  EXPECT_EQ(run.terminal.keysLeft(), 0u);
  EXPECT_EQ(rowText(*run.game, 24), "PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(run.game->screen.row(), 24);
  // The text has 25 characters, so the cursor waits in column 26.
  EXPECT_EQ(run.game->screen.column(), 26);
}

TEST(StartUp, TheSameSeedGivesTheSameOpening) {
  Started first("12345\nF ");
  // Only the speed key differs from the first run, so the speed must not touch the deal or the
  // random state.
  Started second("12345\nS ");
  Started other("54321\nF ");
  startUp(*first.game);
  startUp(*second.game);
  startUp(*other.game);
  EXPECT_EQ(first.game->world.cell, second.game->world.cell);
  EXPECT_EQ(first.game->random.state, second.game->random.state);
  EXPECT_NE(first.game->world.cell, other.game->world.cell);
}

TEST(RunGame, KeysRunningOutEndTheRunWhereTheGameWaited) {
  // The seed is answered but no key is left for the speed question, which is still on the text
  // screen.
  Started run("0\n");
  const Outcome outcome = runGame(*run.game);
  EXPECT_EQ(outcome.ending, Ending::keysExhausted);
  EXPECT_FALSE(outcome.winner);
  EXPECT_EQ(run.game->screen.picture().mode(), DisplayMode::text);
}

TEST(RunGame, AClosedWindowEndsTheRun) {
  // The first wait for a key throws, and runGame must turn that into an ending instead of letting
  // it escape.
  struct ClosingTerminal : ScriptedTerminal {
    Key waitKey() override { throw StopRequest{StopReason::windowClosed}; }
  } terminal;
  const auto game = std::make_unique<Game>(terminal);
  EXPECT_EQ(runGame(*game).ending, Ending::windowClosed);
}

}  // namespace
}  // namespace conquest
