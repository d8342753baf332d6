#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "report/dump.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"

namespace conquest {
namespace {

// A whole game of seed 0 in which the human puts every reinforcement on country 1 and passes,
// until it owns nothing; the two computer powers then play on until the Common Market has won.
std::vector<Key> marketWinsKeys() {
  std::vector<Key> keys;
  std::string error;
  EXPECT_TRUE(loadKeyScript(CONQUEST_TEST_DATA "/seed0_market_wins.keys", keys, error)) << error;
  return keys;
}

struct Played {
  explicit Played(int maxCycles)
      : terminal(marketWinsKeys()), game(std::make_unique<Game>(terminal)) {
    outcome = runGame(*game, maxCycles);
    dump = nlohmann::json::parse(formatDump(*game, outcome));
  }
  HeadlessTerminal terminal;
  std::unique_ptr<Game> game;
  Outcome outcome;
  nlohmann::json dump;
};

TEST(WholeGame, AVictoryEndsTheRunWithTheBoardAndTheMessage) {
  const Played run(defaultMaxCycles);
  ASSERT_EQ(run.dump["ended"], "victory");
  EXPECT_EQ(run.dump["winner"], "commonMarket");
  EXPECT_EQ(run.dump["display"], "graphics");
  std::string message = "THE COMMON MARKET HAS CONQUERED THE WORLD";
  EXPECT_EQ(run.dump["cursor"], (nlohmann::json{{"row", 24}, {"column", 1 + message.size()}}));
  message.resize(80, ' ');
  EXPECT_EQ(run.dump["rows"][23], message);
  EXPECT_EQ(run.dump["tally"], (nlohmann::json{{"human", 0.0}, {"soviet", 0.0}, {"market", 43.0}}));
  for (int c = 1; c <= countryCount; ++c) EXPECT_EQ(run.game->world.owner(c), 0) << c;
  EXPECT_EQ(run.terminal.keysLeft(), 0u);  // after the human's last turn no key was wanted
}

TEST(WholeGame, TheCycleLimitStopsTheSameGameBeforeTheWinningBoard) {
  const Played full(defaultMaxCycles);
  const int cycles = full.game->cyclesBegun;
  const Played cut(cycles - 1);
  EXPECT_EQ(cut.dump["ended"], "cycleLimit");
  EXPECT_TRUE(cut.dump["winner"].is_null());
  EXPECT_EQ(cut.game->cyclesBegun, cycles - 1);
  // The last cycle's turns have run: the Common Market already owns everything, but its victory
  // is only announced on the board of the cycle that was not begun.
  EXPECT_EQ(cut.dump["tally"]["market"], 43.0);
  EXPECT_NE(cut.dump["rows"][23].get<std::string>().substr(0, 17), "THE COMMON MARKET");
  EXPECT_EQ(full.game->screen.pauseSteps() - cut.game->screen.pauseSteps(),
            3u * static_cast<unsigned>(fastGame.shortPauseCount));
}

}  // namespace
}  // namespace conquest
