#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "sdl/window_harness.hpp"

// Every game a window plays is kept in the history: the real program in a window on a private
// X server, driven with xdotool, and its history read back with --history.
namespace conquest::test {
namespace {

std::string wonGame() {
  return readFile(CONQUEST_TEST_DATA "/seed0_market_wins.keys");
}

std::vector<std::string> environment(const XServer& server, const TempFolder& folder) {
  return {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
          "XDG_STATE_HOME=" + folder.path("state")};
}

void keys(const XServer& server, const TempFolder& folder, std::vector<std::string> names) {
  names.insert(names.begin(), {"key", "--delay", "30"});
  const ProcessResult result = xdotool(server, folder, names);
  EXPECT_EQ(result.status, 0) << result.err;
}

std::string lastGame(const TempFolder& folder) {
  return readFile(folder.path("state/conquest/last-game.keys"));
}

// The history as --history prints it.
std::vector<nlohmann::json> history(const XServer& server, const TempFolder& folder) {
  const ProcessResult result =
      run({CONQUEST_BINARY, "--history"}, environment(server, folder), folder.folder(), 30);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  std::vector<nlohmann::json> entries;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) entries.push_back(nlohmann::json::parse(line));
  return entries;
}

// The keys of each game of the history, in order.
std::vector<std::string> keysKept(const XServer& server, const TempFolder& folder) {
  std::vector<std::string> kept;
  for (const nlohmann::json& entry : history(server, folder)) kept.push_back(entry["keys"]);
  return kept;
}

// Ends the window with a terminate signal, as closing it does.
void endWindow(Process& window) {
  window.signal(SIGTERM);
  EXPECT_EQ(window.wait(30).status, 128 + SIGTERM);
}

// Presses `key` at the end of a game until `taken` holds: the end takes no key typed before its
// offers are shown.
template <typename Condition>
bool pressAtTheEnd(const XServer& server, const TempFolder& folder, const char* key,
                   Condition taken) {
  for (int tries = 0; tries < 10; ++tries) {
    keys(server, folder, {key});
    if (waitFor(taken, 2)) return true;
  }
  return false;
}

// The lines of the history file, as the window adds them.
std::size_t linesKept(const TempFolder& folder) {
  const std::string text = readFile(folder.path("state/conquest/history.jsonl"));
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

#define REQUIRE_X_SERVER(server)                                               \
  if (findProgram("xdotool").empty() || !(server).running()) {                 \
    GTEST_SKIP() << "needs Xvfb and xdotool to run the window on an X server"; \
  }

// N at the end: the won game is kept as it ends, the new one when the window is closed.
TEST(WindowHistory, ANewGameAtTheEndKeepsBoth) {
  XServer server(1280, 1024);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  writeFile(folder.path("game.keys"), wonGame());
  Process window({CONQUEST_BINARY, "--keys", "game.keys"}, environment(server, folder),
                 folder.folder());
  ASSERT_FALSE(waitForWindow(server, folder, window.pid()).empty());
  ASSERT_TRUE(waitFor([&] { return linesKept(folder) == 1; }, 30));
  ASSERT_TRUE(pressAtTheEnd(server, folder, "N", [&] { return lastGame(folder).empty(); }));
  keys(server, folder, {"7", "Return", "F"});
  ASSERT_TRUE(waitFor([&] { return lastGame(folder) == "7\nF"; }, 30)) << lastGame(folder);
  endWindow(window);

  const std::vector<nlohmann::json> entries = history(server, folder);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]["keys"], wonGame());
  EXPECT_EQ(entries[0]["winner"], "commonMarket");
  EXPECT_EQ(entries[0]["seed"], 0.0);
  EXPECT_GT(entries[0]["cycles"].get<int>(), 1);
  EXPECT_EQ(entries[1]["keys"], "7\nF");
  EXPECT_TRUE(entries[1]["winner"].is_null());
  EXPECT_EQ(entries[1]["seed"], 7.0);
  EXPECT_NE(entries[0]["id"], entries[1]["id"]);
  EXPECT_LE(entries[0]["start"].get<std::string>(), entries[1]["start"].get<std::string>());
}

// A killed window adds nothing itself: the next program that looks adds the game from the last
// game's file, with every key that was typed.
TEST(WindowHistory, AKilledWindowKeepsWhatWasTyped) {
  XServer server(1280, 1024);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  Process window({CONQUEST_BINARY}, environment(server, folder), folder.folder());
  ASSERT_FALSE(waitForWindow(server, folder, window.pid()).empty());
  keys(server, folder, {"5", "Return", "F"});
  ASSERT_TRUE(waitFor([&] { return lastGame(folder) == "5\nF"; }, 30)) << lastGame(folder);
  window.signal(SIGKILL);
  window.wait(30);
  EXPECT_EQ(linesKept(folder), 0u);

  const std::vector<nlohmann::json> entries = history(server, folder);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["keys"], "5\nF");
  EXPECT_EQ(entries[0]["seed"], 5.0);
  EXPECT_TRUE(entries[0]["winner"].is_null());
  // Added once: looking again adds nothing more.
  EXPECT_EQ(history(server, folder).size(), 1u);
  EXPECT_EQ(linesKept(folder), 1u);

  // Resumed, it is the same game: its newer entry replaces the older.
  Process resumed({CONQUEST_BINARY, "--resume"}, environment(server, folder), folder.folder());
  ASSERT_FALSE(waitForWindow(server, folder, resumed.pid()).empty());
  keys(server, folder, {"space"});
  ASSERT_TRUE(waitFor([&] { return lastGame(folder) == "5\nF "; }, 30)) << lastGame(folder);
  endWindow(resumed);
  const std::vector<nlohmann::json> after = history(server, folder);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0]["keys"], "5\nF ");
  EXPECT_EQ(after[0]["id"], entries[0]["id"]);
  EXPECT_EQ(after[0]["start"], entries[0]["start"]);
}

// Watching the won game and continuing from a turn before its end: a new game, and the won one
// stays.
TEST(WindowHistory, ContinuingFromHereKeepsTheGameWatched) {
  XServer server(1280, 1024);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string game = wonGame();
  writeFile(folder.path("game.keys"), game);
  Process window({CONQUEST_BINARY, "--keys", "game.keys"}, environment(server, folder),
                 folder.folder());
  ASSERT_FALSE(waitForWindow(server, folder, window.pid()).empty());
  ASSERT_TRUE(waitFor([&] { return linesKept(folder) == 1; }, 30));
  // W opens the viewer at the end; Home goes to its start, four keys on, and C continues. None
  // of these keys is an offer of the end's, so they are typed again until the end has taken W.
  bool continued = false;
  for (int tries = 0; tries < 10 && !continued; ++tries) {
    keys(server, folder, {"W"});
    sleepSeconds(0.5);
    keys(server, folder, {"Home", "period", "period", "period", "period", "c"});
    continued = waitFor([&] { return lastGame(folder) == game.substr(0, 4); }, 3);
  }
  ASSERT_TRUE(continued) << lastGame(folder);
  endWindow(window);
  EXPECT_EQ(keysKept(server, folder), (std::vector<std::string>{game, game.substr(0, 4)}));
}

// An old game of the history opens in the viewer and continues from any point as a new game;
// the old game stays.
TEST(WindowHistory, AnOldGameOpensInTheViewerAndContinuesFromAnyPoint) {
  XServer server(1280, 1024);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string game = wonGame();
  writeFile(folder.path("game.keys"), game);
  ASSERT_EQ(run({CONQUEST_BINARY, "--classic", "--keys", "game.keys"}, environment(server, folder),
                folder.folder())
                .status,
            0);
  writeFile(folder.path("other.keys"), "9\nF");
  Process other({CONQUEST_BINARY, "--classic", "--keys", "other.keys"}, environment(server, folder),
                folder.folder());
  ASSERT_FALSE(waitForWindow(server, folder, other.pid()).empty());
  ASSERT_TRUE(waitFor([&] { return lastGame(folder) == "9\nF"; }, 30));
  endWindow(other);
  ASSERT_EQ(history(server, folder).size(), 2u);

  Process window({CONQUEST_BINARY, "--replay-game", "1"}, environment(server, folder),
                 folder.folder());
  ASSERT_FALSE(waitForWindow(server, folder, window.pid()).empty());
  keys(server, folder, {"Home", "period", "period", "period", "period", "c"});
  ASSERT_TRUE(waitFor([&] { return lastGame(folder) == game.substr(0, 4); }, 30))
      << lastGame(folder);
  endWindow(window);
  EXPECT_EQ(keysKept(server, folder), (std::vector<std::string>{game, "9\nF", game.substr(0, 4)}));

  const ProcessResult missing = run({CONQUEST_BINARY, "--replay-game", "4"},
                                    environment(server, folder), folder.folder(), 30);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "conquest: --replay-game: there is no game 4: the history holds 3 games\n");
}

}  // namespace
}  // namespace conquest::test
