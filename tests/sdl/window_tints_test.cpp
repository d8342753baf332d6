#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "play/play.hpp"
#include "sdl/panel_layout.hpp"
#include "sdl/window_harness.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"
#include "view/board_hit_test.hpp"
#include "view/ownership_tints.hpp"
#include "view/picture_paint.hpp"

// The sides' tints and the continents' outlines in the real program's window on a private X
// server: Tab steps through them, the frame shows them on the background inside the countries
// alone, and neither the game, its record nor PrintScreen's picture ever sees them.
namespace conquest::test {
namespace {

#define REQUIRE_X_SERVER(server)                                               \
  if (findProgram("xdotool").empty() || !(server).running()) {                 \
    GTEST_SKIP() << "needs Xvfb and xdotool to run the window on an X server"; \
  }

int channelGap(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    most = std::max(most, d < 0 ? -d : d);
  }
  return most;
}

// The game after `script`, played headless in this process.
struct Played {
  std::unique_ptr<HeadlessTerminal> terminal;
  std::unique_ptr<Game> game;
};
Played playHeadless(const std::string& script) {
  Played played{std::make_unique<HeadlessTerminal>(parseKeyScript(script)), nullptr};
  played.game = std::make_unique<Game>(*played.terminal, nullptr);
  runGame(*played.game, 10);
  return played;
}

TEST(WindowTints, TabStepsTheTintsOverTheBackgroundOfTheCountriesAloneAndNoneReachesTheGame) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  const std::string script = "0\nF ";  // the first placement: the dealt board
  const Played played = playHeadless(script);
  const PixelBuffer& pixels = played.game->screen.picture().pixels();
  auto plain = std::make_unique<PaintedPicture>();
  paintPicture(pixels, false, *plain);
  TempFolder headless;
  writeFile(headless.path("start.keys"), script);
  const ProcessResult shot =
      run({CONQUEST_BINARY, "--headless", "--keys", "start.keys", "--screenshot", "start.png"}, {},
          headless.folder());
  ASSERT_EQ(shot.status, 0) << shot.err;
  const Image screenshot = loadPng(headless.path("start.png"));
  ASSERT_EQ(screenshot.width, 640);

  const struct {
    std::vector<std::string> options;
    int tabs;
    TintMode shown;
  } cases[] = {
      {{}, 0, TintMode::off},
      {{}, 1, TintMode::sides},
      {{}, 2, TintMode::sidesAndContinents},
      {{}, 3, TintMode::off},
      {{"--classic"}, 1, TintMode::off},  // the window as the game was made: Tab does nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.options.empty() ? "" : c.options[0] + " ") + std::to_string(c.tabs) +
                 " Tab: " + std::string(tintModeWords(c.shown)));
    TempFolder folder;
    writeFile(folder.path("start.keys"), script);
    std::vector<std::string> arguments{CONQUEST_BINARY, "--keys", "start.keys", "--record",
                                       "record.keys"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    Process window(arguments,
                   {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
                    "CONQUEST_WINDOW_CAPTURE=" + folder.path("frame.bmp"),
                    "XDG_STATE_HOME=" + folder.path("state")},
                   folder.folder());
    const std::string id = waitForWindow(server, folder, window.pid());
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(waitFor([&] { return readFile(folder.path("record.keys")) == script; }, 30));
    // Off the map: no country under the pointer, no highlight.
    EXPECT_EQ(xdotool(server, folder, {"mousemove", "0", "1079"}).status, 0);
    std::vector<std::string> keys{"key", "--delay", "50"};
    for (int i = 0; i < c.tabs; ++i) keys.push_back("Tab");
    keys.push_back("Print");
    EXPECT_EQ(xdotool(server, folder, keys).status, 0);
    sleepSeconds(0.7);
    window.signal(SIGTERM);
    const ProcessResult stopped = window.wait(30);
    ASSERT_EQ(stopped.status, 128 + SIGTERM) << stopped.err;
    // Tab is the window's own: the game took the script's keys alone.
    EXPECT_EQ(readFile(folder.path("record.keys")), script);
    // PrintScreen saves the game's own picture, tints or not.
    const std::string saved = stopped.out.substr(0, stopped.out.find('\n'));
    ASSERT_FALSE(saved.empty()) << stopped.out;
    EXPECT_TRUE(loadPng(folder.path(saved)).pixels == screenshot.pixels);

    // The frame: the game's picture where it is lit or outside the countries; inside them, on its
    // background, the tints of the mode shown.
    auto expected = std::make_unique<PaintedPicture>(*plain);
    paintTints(pixels, ownersOf(played.game->world), c.shown, *expected);
    const Image frame = loadBmp(folder.path("frame.bmp"));
    ASSERT_GT(frame.width, 0);
    const Rectangle place =
        panelLayout(Aspect::screen43, {frame.width, frame.height}, c.options.empty()).picture;
    int differences = 0, tinted = 0;
    std::string first;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * 640 + x);
        const int fx = place.x + static_cast<int>((x + 0.5) * place.width / 640);
        const int fy = place.y + static_cast<int>((y + 0.5) * place.height / 350);
        const std::uint32_t seen = frame.at(fx, fy);
        if (channelGap(seen, (*expected)[i]) > 24 && differences++ == 0) {
          first = std::to_string(x) + "," + std::to_string(y);
        }
        if (channelGap(seen, (*plain)[i]) > 24) {
          ++tinted;
          EXPECT_TRUE(pixels.at(x, y) == background && BoardRegions::get().countryAt(x, y))
              << x << "," << y;
        }
      }
    }
    EXPECT_EQ(differences, 0) << "first at " << first;
    EXPECT_EQ(tinted > 10000, c.shown != TintMode::off) << tinted;
  }
}

}  // namespace
}  // namespace conquest::test
