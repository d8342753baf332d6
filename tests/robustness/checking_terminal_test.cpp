/*
 * Feeds sound and deliberately damaged game states to CheckingTerminal and brokenInvariant and
 * expects only the damaged ones to be reported. The tests start from a freshly dealt board that
 * the terminal already watches, then change the state or call the terminal directly, without
 * running a game. A breach shows as a thrown InvariantFailure or as the text brokenInvariant
 * returns.
 */
#include "robustness/checking_terminal.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "robustness/invariants.hpp"

namespace conquest::robustness {
namespace {

// The checks must catch what they are there for, or a batch of clean random games proves nothing.
struct CheckedGame {
  // The one scripted key lets a sound state get through waitKey; with an empty script chooseKey
  // would throw StopRequest, which failureAtKey does not catch.
  CheckedGame() : terminal({Key::character('x')}, 10), game(std::make_unique<Game>(terminal)) {
    terminal.watch(*game);
    loadWorldData(game->world);
    dealCountries(game->world, game->random);
    countTallies(game->world, game->tally);
    placeStartingArmies(game->world, game->random);
  }

  std::string failureAtKey() {
    try {
      terminal.waitKey();
    } catch (const InvariantFailure& failure) {
      return failure.what;
    }
    return {};
  }

  ResumeTerminal terminal;
  std::unique_ptr<Game> game;
};

class Checks : public testing::Test, public CheckedGame {};

TEST_F(Checks, ASoundOpeningPasses) {
  EXPECT_EQ(failureAtKey(), "");
  EXPECT_EQ(brokenInvariant(*game, CheckPoint::cycleStart), "");
}

TEST_F(Checks, EachBrokenRuleIsNamed) {
  struct Breach {
    const char* expected;
    void (*breakIt)(Game&);
  };
  const Breach breaches[] = {
      {"armies of record 7", [](Game& g) { g.world.armies(7) = std::nanf(""); }},
      {"armies of record 0",
       [](Game& g) { g.world.armies(0) = -std::numeric_limits<float>::infinity(); }},
      {"owner of record 9", [](Game& g) { g.world.owner(9) = 3; }},
      {"neighbour slot of record 12", [](Game& g) { g.world.cell[5][12] = 40; }},
      {"reinforcement pool",
       [](Game& g) { g.reinforcementPool = std::numeric_limits<float>::infinity(); }},
      {"tally", [](Game& g) { g.tally.sovietCountries += 1; }},
  };
  for (const Breach& breach : breaches) {
    SCOPED_TRACE(breach.expected);
    // brokenInvariant reports only the first rule broken, so each breach needs a state without the
    // earlier ones.
    CheckedGame fresh;
    breach.breakIt(*fresh.game);
    const std::string failure = fresh.failureAtKey();
    EXPECT_NE(failure.find(breach.expected), std::string::npos) << failure;
  }
}

TEST_F(Checks, TheHumansTallyMayLagOnlyAtTheMoveIn) {
  // A conquest whose move-in is still to come: the country is the human's, the tally not yet.
  for (int country = 1; country <= countryCount; ++country) {
    if (game->world.owner(country) == code(Side::sovietBlock)) {
      game->world.owner(country) = code(Side::human);
      // The human's tally is left alone, so the three add up to one less than before; stopping
      // after one country keeps the lag within what moveInWait allows.
      game->tally.sovietCountries -= 1;
      break;
    }
  }
  EXPECT_EQ(brokenInvariant(*game, CheckPoint::moveInWait), "");
  EXPECT_NE(brokenInvariant(*game, CheckPoint::keyWait), "");
  EXPECT_NE(brokenInvariant(*game, CheckPoint::cycleStart), "");
}

TEST_F(Checks, WorkWithoutAKeyIsBounded) {
  // The tenth call still meets the limit of 10; the eleventh, the pause, exceeds it.
  for (int call = 0; call < 10; ++call) terminal.present(game->screen.picture());
  EXPECT_THROW(terminal.pause(1), InvariantFailure);
}

TEST_F(Checks, ANewCycleChecksTheTalliesAtItsFirstCall) {
  game->tally.humanCountries -= 1;  // the three no longer add up to 43
  game->world.owner(0) = 0;
  // Differs from the 0 the terminal last saw, so the next call runs the cycle-start check.
  game->cyclesBegun = 1;
  try {
    terminal.pause(1);
    FAIL() << "a cycle began with tallies that do not match the world";
  } catch (const InvariantFailure& failure) {
    EXPECT_NE(failure.what.find("start of cycle 1"), std::string::npos) << failure.what;
  }
}

}  // namespace
}  // namespace conquest::robustness
