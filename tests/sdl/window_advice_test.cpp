#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "sdl/panel_layout.hpp"
#include "sdl/panel_reading.hpp"
#include "sdl/recorded_window.hpp"
#include "sdl/window_harness.hpp"

// The advisor in the real program's window on a private X server: Ctrl+A and the panel's button
// show and hide its chances, the seed's difficulty shows from the start, and none of it reaches
// the game or its record.
namespace conquest::test {
namespace {

// The program resuming a key file, with --classic or not.
class AdviceWindow : public RecordedWindow {
 public:
  AdviceWindow(const XServer& server, const TempFolder& folder, const std::string& keysFile,
               bool classic = false)
      : RecordedWindow(server, folder,
                       classic ? std::vector<std::string>{"--classic", "--keys", keysFile}
                               : std::vector<std::string>{"--keys", keysFile}) {}
};

#define REQUIRE_X_SERVER(server)                                               \
  if (findProgram("xdotool").empty() || !(server).running()) {                 \
    GTEST_SKIP() << "needs Xvfb and xdotool to run the window on an X server"; \
  }

TEST(WindowAdvice, CtrlAShowsEachAnswersChanceAndTheSeedsDifficultyWithoutReachingTheGame) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string script = "0\nF ";
  writeFile(folder.path("start.txt"), script);
  AdviceWindow window(server, folder, "start.txt");
  ASSERT_FALSE(window.waitShown().empty());
  ASSERT_TRUE(window.waitReceived(script));
  window.xdotool({"mousemove", "0", "1079"});
  window.xdotool({"key", "ctrl+a"});
  // The advice refines in the background: a few rounds on this machine's cores.
  sleepSeconds(6);
  window.xdotool({"type", "--delay", "20", "3"});
  EXPECT_TRUE(window.waitReceived(script + "3"));
  sleepSeconds(1);
  const std::vector<std::string> panel = window.stopAndRead();
  SCOPED_TRACE(joined(panel));
  // The seed's difficulty, with --rate-seed's figures: seed 0, 2401 playouts.
  EXPECT_TRUE(holds(panel, "Seed: won 5.6% (4.7-6.6%) of 2401 games"));
  EXPECT_TRUE(holds(panel, "Ctrl+A hide advice"));
  EXPECT_TRUE(holds(panel, "Your chance of winning the game after"));
  // The placement's candidates: the whole pool on a country, the default policy's marked; the
  // digit typed into the answer leaves the question and its advice as they were.
  EXPECT_TRUE(holds(panel, " on "));
  EXPECT_TRUE(holds(panel, "(policy)"));
  EXPECT_TRUE(holds(panel, "the chance (95% interval), playouts"));
  // Neither Ctrl+A nor the advice typed anything.
  EXPECT_EQ(window.received(), script + "3");
}

TEST(WindowAdvice, TheButtonShowsAndHidesTheAdviceAndTypesNothing) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string script = "0\nF 30,4\n";
  writeFile(folder.path("start.txt"), script);
  AdviceWindow window(server, folder, "start.txt");
  ASSERT_FALSE(window.waitShown().empty());
  ASSERT_TRUE(window.waitReceived(script));
  const PanelLayout layout = panelLayout(Aspect::screen43, {1920, 960}, true);
  // The button is the row under the legend's three while the advice is hidden, the panel's first
  // while it shows: one click shows the advice at the menu, a second hides it, a third shows it
  // again.
  const int x = layout.text.x + 4 * static_cast<int>(8 * layout.textScale);
  const auto rowY = [&](int row) {
    return layout.text.y + static_cast<int>((14 * row + 7) * layout.textScale);
  };
  for (int click = 0; click < 3; ++click) {
    window.xdotool({"mousemove", "--window", window.id(), std::to_string(x),
                    std::to_string(rowY(click % 2 == 0 ? 3 : 0))});
    window.xdotool({"click", "1"});
    sleepSeconds(click == 2 ? 5 : 0.5);
  }
  const std::vector<std::string> panel = window.stopAndRead();
  SCOPED_TRACE(joined(panel));
  EXPECT_TRUE(holds(panel, "Ctrl+A hide advice"));
  // The menu's candidates: attack and pass at least.
  EXPECT_TRUE(holds(panel, "attack"));
  EXPECT_TRUE(holds(panel, "pass"));
  EXPECT_EQ(window.received(), script);
}

TEST(WindowAdvice, IsNotInTheClassicWindowWhereCtrlAAndCtrlGStillReachNothing) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string script = "0\nF ";
  writeFile(folder.path("start.txt"), script);
  AdviceWindow window(server, folder, "start.txt", true);
  ASSERT_FALSE(window.waitShown().empty());
  ASSERT_TRUE(window.waitReceived(script));
  window.xdotool({"key", "ctrl+a", "ctrl+g"});  // the statistics' key neither
  window.xdotool({"type", "--delay", "20", "3"});
  EXPECT_TRUE(window.waitReceived(script + "3"));
  sleepSeconds(0.5);
  EXPECT_EQ(window.stop(), 128 + SIGTERM);
  EXPECT_EQ(window.received(), script + "3");
}

}  // namespace
}  // namespace conquest::test
