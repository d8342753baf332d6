#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "computer/computer_turn.hpp"
#include "computer/hand_world.hpp"
#include "robustness/checking_terminal.hpp"

namespace conquest::robustness {
namespace {

// Single-precision counts from 2^25 up cannot fall by 1: every lost pair rounds back to the same
// count. Such armies grow on the front line of a long stalemate between the two computer powers
// (in a seed-76 random game the Common Market holds 23 million armies after a million cycles).
// A computer battle between two such counts then changes neither, its odds hold for ever, and
// the turn never ends. Every computer turn must end.
TEST(TurnEnd, AComputerBattleOfCountsBeyondSinglePrecisionStepsEnds) {
  ResumeTerminal terminal({}, 5000);
  const auto game = std::make_unique<Game>(terminal);
  terminal.watch(*game);
  game->speed = fastGame;
  game->world = test::handWorld(10, Side::commonMarket);
  test::give(game->world, {43}, Side::sovietBlock, 40'000'000);
  game->world.armies(41) = 100'000'000;  // 2.5 times the defenders: the attack opens
  game->tally = {0, 1, 42};
  try {
    computerTurn(*game, commonMarketProfile);
  } catch (const InvariantFailure& failure) {
    FAIL() << "the Common Market's turn did not end: " << failure.what;
  }
}

}  // namespace
}  // namespace conquest::robustness
