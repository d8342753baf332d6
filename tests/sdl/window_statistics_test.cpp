#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sdl/panel_layout.hpp"
#include "sdl/panel_reading.hpp"
#include "sdl/window_harness.hpp"

// The statistics of the player's games on request in the real program's window on a private X
// server: shown at the seed question, hidden from the deal on, and Ctrl+G or the panel's button
// shows and hides them at any moment without reaching the game or its record.
namespace conquest::test {
namespace {

// A window over a state folder whose history holds one game, lost to the Common Market.
class StatisticsWindow {
 public:
  StatisticsWindow(const XServer& server, const TempFolder& folder, const std::string& script)
      : server_(server), folder_(folder) {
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
    process_ = std::make_unique<Process>(
        std::vector<std::string>{CONQUEST_BINARY, "--keys", "start.txt", "--record", "record.txt"},
        std::vector<std::string>{"DISPLAY=" + server.display(), "WAYLAND_DISPLAY",
                                 "SDL_VIDEODRIVER=x11",
                                 "CONQUEST_WINDOW_CAPTURE=" + folder.path("frame.bmp"),
                                 "XDG_STATE_HOME=" + folder.path("state")},
        folder.folder());
  }
  std::string waitShown() {
    id_ = waitForWindow(server_, folder_, process_->pid());
    return id_;
  }
  void xdotool(std::vector<std::string> arguments) const {
    const ProcessResult result = conquest::test::xdotool(server_, folder_, arguments);
    EXPECT_EQ(result.status, 0) << arguments[0] << ": " << result.err;
  }
  // A click on the panel's row `row`, a few columns in.
  void clickRow(int row) const {
    const PanelLayout layout = panelLayout(Aspect::screen43, {1920, 960}, true);
    const int x = layout.text.x + 4 * static_cast<int>(8 * layout.textScale);
    const int y = layout.text.y + static_cast<int>((14 * row + 7) * layout.textScale);
    xdotool({"mousemove", "--window", id_, std::to_string(x), std::to_string(y)});
    xdotool({"click", "1"});
  }
  std::string received() const { return readFile(folder_.path("record.txt")); }
  bool waitReceived(const std::string& script) const {
    return waitFor([&] { return received() == script; }, 30);
  }
  std::vector<std::string> stopAndRead() {
    process_->signal(SIGTERM);
    EXPECT_EQ(process_->wait(30).status, 128 + SIGTERM);
    const Image frame = loadBmp(folder_.path("frame.bmp"));
    if (frame.width != 1920 || frame.height != 960) {
      ADD_FAILURE() << "frame of " << frame.width << " x " << frame.height;
      return {};
    }
    return readPanel(frame, panelLayout(Aspect::screen43, {1920, 960}, true));
  }

 private:
  const XServer& server_;
  const TempFolder& folder_;
  std::unique_ptr<Process> process_;
  std::string id_;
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

}  // namespace
}  // namespace conquest::test
