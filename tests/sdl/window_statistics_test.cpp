#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sdl/panel_layout.hpp"
#include "sdl/panel_reading.hpp"
#include "sdl/recorded_window.hpp"
#include "sdl/window_harness.hpp"

// The statistics of the player's games on request in the real program's window on a private X
// server: shown at the seed question, hidden from the deal on, and Ctrl+G or the panel's button
// shows and hides them at any moment without reaching the game or its record.
namespace conquest::test {
namespace {

// A state folder whose history holds one game, lost to the Common Market, and `script` to play.
std::vector<std::string> keptGame(const TempFolder& folder, const std::string& script) {
  writeFile(folder.path("start.txt"), script);
  ::mkdir(folder.path("state").c_str(), 0700);
  ::mkdir(folder.path("state/conquest").c_str(), 0700);
  const nlohmann::json entry = {{"id", "2027-01-01T10:00:00.000Z-1"},
                                {"start", "2027-01-01T10:00:00Z"},
                                {"end", "2027-01-01T10:30:00Z"},
                                {"seed", 0.0},
                                {"winner", "commonMarket"},
                                {"cycles", 16},
                                {"keys", readFile(CONQUEST_TEST_DATA "/seed0_market_wins.keys")}};
  writeFile(folder.path("state/conquest/history.jsonl"), entry.dump() + "\n");
  return {"--keys", "start.txt"};
}

class StatisticsWindow : public RecordedWindow {
 public:
  StatisticsWindow(const XServer& server, const TempFolder& folder, const std::string& script)
      : RecordedWindow(server, folder, keptGame(folder, script)) {}
};

#define REQUIRE_X_SERVER(server)                                               \
  if (findProgram("xdotool").empty() || !(server).running()) {                 \
    GTEST_SKIP() << "needs Xvfb and xdotool to run the window on an X server"; \
  }

TEST(WindowStatistics, CtrlGShowsTheGamesBeforeThisOneMidGameAndTypesNothing) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string script = "0\nF 30,4\n";
  StatisticsWindow window(server, folder, script);
  ASSERT_FALSE(window.waitShown().empty());
  ASSERT_TRUE(window.waitReceived(script));
  window.xdotool({"mousemove", "0", "1079"});
  window.xdotool({"key", "ctrl+g"});
  // A key the game takes after it, so that the record shows where Ctrl+G would have gone.
  window.xdotool({"type", "--delay", "20", "p"});
  ASSERT_TRUE(window.waitReceived(script + "p"));
  window.xdotool({"key", "ctrl+g", "ctrl+g"});
  sleepSeconds(1);
  const std::vector<std::string> panel = window.stopAndRead();
  SCOPED_TRACE(joined(panel));
  EXPECT_TRUE(holds(panel, "Ctrl+G hide statistics"));
  EXPECT_TRUE(holds(panel, "Your statistics before this game:"));
  EXPECT_TRUE(holds(panel, "Your games: 1 (0 won, 1 lost, 0 left)"));
  EXPECT_TRUE(holds(panel, "Over all your games your dice were"));
  EXPECT_TRUE(holds(panel, "Each finished game's cycles"));  // over their chart
  // The advice's button stays beside them.
  EXPECT_TRUE(holds(panel, "Ctrl+A show advice"));
  EXPECT_EQ(window.received(), script + "p");
}

TEST(WindowStatistics, ShownAtTheSeedQuestionTheButtonHidesThemAndTheKeyShowsThemAgain) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  StatisticsWindow window(server, folder, "");
  ASSERT_FALSE(window.waitShown().empty());
  sleepSeconds(1);
  // Shown, the advice's button is the panel's first row and the statistics' the second.
  window.clickRow(1);
  sleepSeconds(0.5);
  window.xdotool({"key", "ctrl+g"});
  sleepSeconds(1);
  std::vector<std::string> panel = window.stopAndRead();
  SCOPED_TRACE(joined(panel));
  EXPECT_TRUE(holds(panel, "Ctrl+G hide statistics"));
  EXPECT_TRUE(holds(panel, "Your games: 1 (0 won, 1 lost, 0 left)"));
  EXPECT_EQ(window.received(), "");
}

TEST(WindowStatistics, HiddenFromTheDealOnWithTheirButtonInThePanel) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string script = "0\nF ";
  StatisticsWindow window(server, folder, script);
  ASSERT_FALSE(window.waitShown().empty());
  ASSERT_TRUE(window.waitReceived(script));
  sleepSeconds(1);
  const std::vector<std::string> panel = window.stopAndRead();
  SCOPED_TRACE(joined(panel));
  EXPECT_TRUE(holds(panel, "Ctrl+G show statistics"));
  EXPECT_FALSE(holds(panel, "Your games:"));
}

// At the end of a won game the summary holds them, this game included; Ctrl+G hides them there
// and is no offer: the offers stay, and nothing reaches the game.
TEST(WindowStatistics, CtrlGHidesTheEndsStatisticsAndTakesNoOffer) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string game = readFile(CONQUEST_TEST_DATA "/seed0_market_wins.keys");
  StatisticsWindow window(server, folder, game + "   ");
  ASSERT_FALSE(window.waitShown().empty());
  ASSERT_TRUE(window.waitReceived(game));
  sleepSeconds(2);
  window.xdotool({"key", "ctrl+g"});
  sleepSeconds(0.5);
  const std::vector<std::string> panel = window.stopAndRead();
  SCOPED_TRACE(joined(panel));
  EXPECT_TRUE(holds(panel, "THE COMMON MARKET HAS WON"));
  EXPECT_TRUE(holds(panel, "Ctrl+G show statistics"));
  EXPECT_FALSE(holds(panel, "Your games:"));
  EXPECT_FALSE(holds(panel, "Each finished game's cycles"));
  EXPECT_TRUE(holds(panel, "N new game  W watch this game  Q leave"));
  EXPECT_EQ(window.received(), game);
}

}  // namespace
}  // namespace conquest::test
