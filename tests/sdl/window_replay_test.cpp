#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sdl/panel_layout.hpp"
#include "sdl/window_harness.hpp"

// The replay viewer in the real program's window on a private X server: the pictures it saves
// with PrintScreen against headless screenshots of the same keys, and a game continued from it
// against a headless run of what it recorded.
namespace conquest::test {
namespace {

constexpr std::uint32_t white = 0xFFFFFFFF;

std::string wonGame() {
  return readFile(CONQUEST_TEST_DATA "/seed0_market_wins.keys");
}

// A headless run of `script` in the folder, with its screenshot and transcript.
struct HeadlessRun {
  Image screenshot;
  std::string transcript;
};
HeadlessRun runHeadless(const TempFolder& folder, const std::string& script) {
  writeFile(folder.path("headless.keys"), script);
  const ProcessResult result = run({CONQUEST_BINARY, "--headless", "--keys", "headless.keys",
                                    "--screenshot", "headless.png", "--transcript", "headless.txt"},
                                   {}, folder.folder());
  EXPECT_EQ(result.status, 0) << result.err;
  return {loadPng(folder.path("headless.png")), readFile(folder.path("headless.txt"))};
}

std::vector<std::string> environment(const XServer& server, const TempFolder& folder) {
  return {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
          "CONQUEST_WINDOW_CAPTURE=" + folder.path("frame.bmp"),
          "XDG_STATE_HOME=" + folder.path("state")};
}

void keys(const XServer& server, const TempFolder& folder, std::vector<std::string> names) {
  names.insert(names.begin(), {"key", "--delay", "30"});
  const ProcessResult result = xdotool(server, folder, names);
  EXPECT_EQ(result.status, 0) << result.err;
}

#define REQUIRE_X_SERVER(server)                                               \
  if (findProgram("xdotool").empty() || !(server).running()) {                 \
    GTEST_SKIP() << "needs Xvfb and xdotool to run the window on an X server"; \
  }

TEST(WindowReplay, EachPictureSavedInTheViewerIsTheHeadlessScreenshotOfItsKeys) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string game = wonGame();
  writeFile(folder.path("game.keys"), game);
  Process viewer({CONQUEST_BINARY, "--replay", "game.keys"}, environment(server, folder),
                 folder.folder());
  ASSERT_FALSE(waitForWindow(server, folder, viewer.pid()).empty());
  // The steps and the keys of the position each one reaches: the end (the won game, its keys
  // all taken), the start (the seed question), three keys on and one back, and the first cycle's
  // first moment (the placement, after the seed, the speed and the key after the tally).
  const std::vector<std::pair<std::vector<std::string>, std::string>> steps{
      {{"End"}, game},
      {{"Home"}, ""},
      {{"period", "period", "period"}, game.substr(0, 3)},
      {{"comma"}, game.substr(0, 2)},
      {{"Home", "Next"}, game.substr(0, 4)},
  };
  for (const auto& [names, prefix] : steps) {
    std::vector<std::string> pressed = names;
    pressed.push_back("Print");
    keys(server, folder, pressed);
  }
  keys(server, folder, {"q"});
  const ProcessResult result = viewer.wait(30);
  ASSERT_EQ(result.status, 0) << result.err;
  // PrintScreen writes each picture's name on a line of its own, in order.
  std::istringstream names(result.out);
  for (const auto& [pressed, prefix] : steps) {
    std::string name;
    ASSERT_TRUE(std::getline(names, name)) << result.out;
    SCOPED_TRACE(pressed.front() + ", " + std::to_string(prefix.size()) + " keys");
    const Image saved = loadPng(folder.path(name));
    ASSERT_EQ(saved.width, 640);
    EXPECT_TRUE(saved.pixels == runHeadless(folder, prefix).screenshot.pixels);
  }
  // Leaving the viewer plays no game: the last game is not touched.
  EXPECT_EQ(readFile(folder.path("state/conquest/last-game.keys")), "");
}

// Back to the first placement of the won game, another placement and a pass: the keys recorded
// (and kept as the last game) are the prefix and the new keys, and they replay headless to the
// game the window ended with.
TEST(WindowReplay, AGameContinuedFromThePlacementTakesTheTurnAgainAndReplaysHeadless) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string game = wonGame();
  ASSERT_EQ(game.substr(0, 8), "0\nF 1,4\n");
  writeFile(folder.path("game.keys"), game);
  Process window({CONQUEST_BINARY, "--replay", "game.keys", "--record", "record.keys",
                  "--transcript", "window.txt"},
                 environment(server, folder), folder.folder());
  ASSERT_FALSE(waitForWindow(server, folder, window.pid()).empty());
  keys(server, folder, {"End", "Left", "Home", "period", "period", "period", "period", "c"});
  const std::string expected = game.substr(0, 4) + "3,4\nP";
  ASSERT_TRUE(
      waitFor([&] { return readFile(folder.path("record.keys")) == game.substr(0, 4); }, 30))
      << readFile(folder.path("record.keys"));
  const ProcessResult typed = xdotool(server, folder, {"type", "--delay", "30", "3,4"});
  EXPECT_EQ(typed.status, 0) << typed.err;
  keys(server, folder, {"Return", "P"});
  ASSERT_TRUE(waitFor([&] { return readFile(folder.path("record.keys")) == expected; }, 30))
      << readFile(folder.path("record.keys"));
  // The computer powers' turns of the fast game take about a second and a half.
  sleepSeconds(3);
  window.signal(SIGTERM);
  const ProcessResult result = window.wait(30);
  ASSERT_EQ(result.status, 128 + SIGTERM) << result.err;
  EXPECT_EQ(readFile(folder.path("state/conquest/last-game.keys")), expected);

  const HeadlessRun headless = runHeadless(folder, expected);
  EXPECT_EQ(readFile(folder.path("window.txt")), headless.transcript);
  const Image frame = loadBmp(folder.path("frame.bmp"));
  ASSERT_EQ(frame.width, 1920);
  const PanelLayout layout = panelLayout(Aspect::screen43, {frame.width, frame.height}, true);
  Image picture{layout.picture.x + layout.picture.width, frame.height, {}};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(frame.at(x, y));
  }
  EXPECT_EQ(compareFrame(picture, headless.screenshot, false, white), "");
}

}  // namespace
}  // namespace conquest::test
