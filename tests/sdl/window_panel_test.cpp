#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "play/play.hpp"
#include "report/fan_out_observer.hpp"
#include "report/game_follower.hpp"
#include "report/message_log.hpp"
#include "screen/text_font.hpp"
#include "sdl/panel_layout.hpp"
#include "sdl/panel_reading.hpp"
#include "sdl/sdl_terminal.hpp"
#include "sdl/window_additions.hpp"
#include "sdl/window_harness.hpp"
#include "view/country_map.hpp"
#include "view/game_view.hpp"

// The panel, the clicks and the end of the game in the real program's window on a private X
// server. What the panel shows is read back from the frame cell by cell with the game's own text
// font, and compared with the transcript of a headless run of the same keys.
namespace conquest::test {
namespace {

constexpr std::uint32_t white = 0xFFFFFFFF;

// The program in a window with the test hooks set, recording the keys it receives.
class PanelWindow {
 public:
  PanelWindow(const XServer& server, const TempFolder& folder, std::vector<std::string> options)
      : server_(server),
        folder_(folder),
        process_(arguments(std::move(options)), environment(), folder.folder()) {}

  std::string waitShown() {
    id_ = waitForWindow(server_, folder_, process_.pid());
    return id_;
  }
  void xdotool(std::vector<std::string> arguments) const {
    const ProcessResult result = conquest::test::xdotool(server_, folder_, arguments);
    EXPECT_EQ(result.status, 0) << arguments[0] << ": " << result.err;
  }
  // A left click at a point of the window.
  void click(int x, int y) const {
    xdotool({"mousemove", "--window", id_, std::to_string(x), std::to_string(y)});
    xdotool({"click", "1"});
  }
  std::string received() const { return readFile(folder_.path("record.txt")); }
  bool waitReceived(const std::string& script) const {
    const bool done = waitFor([&] { return received() == script; }, 30);
    sleepSeconds(0.5);
    return done;
  }
  bool running() const {
    const std::string stat = readFile("/proc/" + std::to_string(process_.pid()) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
  }
  ProcessResult stop(int signal) {
    process_.signal(signal);
    return process_.wait(30);
  }
  ProcessResult wait() { return process_.wait(30); }
  Image frame() const { return loadBmp(folder_.path("frame.bmp")); }

 private:
  std::vector<std::string> arguments(std::vector<std::string> options) const {
    options.insert(options.begin(), CONQUEST_BINARY);
    options.push_back("--record");
    options.push_back("record.txt");
    return options;
  }
  std::vector<std::string> environment() const {
    return {"DISPLAY=" + server_.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
            "CONQUEST_WINDOW_CAPTURE=" + folder_.path("frame.bmp"),
            "XDG_STATE_HOME=" + folder_.path("state")};
  }

  const XServer& server_;
  const TempFolder& folder_;
  Process process_;
  std::string id_;
};

#define REQUIRE_X_SERVER(server)                                               \
  if (findProgram("xdotool").empty() || !(server).running()) {                 \
    GTEST_SKIP() << "needs Xvfb and xdotool to run the window on an X server"; \
  }

// The messages of a headless run's transcript, in order.
std::vector<std::string> transcriptMessages(const TempFolder& folder, const std::string& script) {
  writeFile(folder.path("headless-keys.txt"), script);
  const ProcessResult result =
      run({CONQUEST_BINARY, "--headless", "--keys", "headless-keys.txt", "--transcript",
           "transcript.txt", "--screenshot", "headless.png"},
          {}, folder.folder());
  EXPECT_EQ(result.status, 0) << result.err;
  std::vector<std::string> messages;
  std::istringstream lines(readFile(folder.path("transcript.txt")));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("# ", 0) != 0) messages.push_back(line);
  }
  return messages;
}

// The screenshot of a headless run of `script`.
Image runHeadlessScreenshot(const TempFolder& folder, const std::string& script) {
  writeFile(folder.path("shot-keys.txt"), script);
  const ProcessResult result =
      run({CONQUEST_BINARY, "--headless", "--keys", "shot-keys.txt", "--screenshot", "shot.png"},
          {}, folder.folder());
  EXPECT_EQ(result.status, 0) << result.err;
  return loadPng(folder.path("shot.png"));
}

// Where a picture pixel is in a 1920 x 960 window with the panel.
std::pair<int, int> windowPoint(int pictureX, int pictureY) {
  const PanelLayout layout = panelLayout(Aspect::screen43, {1920, 960}, true);
  return {layout.picture.x + (2 * pictureX + 1) * layout.picture.width / 1280,
          layout.picture.y + (2 * pictureY + 1) * layout.picture.height / 700};
}

TEST(WindowPanel, AfterTheComputerTurnsThePanelShowsTheirLinesBesideTheSamePicture) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string script = "0\nF 30,4\nP";
  writeFile(folder.path("game.txt"), script);
  PanelWindow window(server, folder, {"--keys", "game.txt"});
  ASSERT_FALSE(window.waitShown().empty());
  window.xdotool({"mousemove", "0", "1079"});  // off the window: no country under the pointer
  ASSERT_TRUE(window.waitReceived(script));
  // The computer turns of a fast game take about a second and a half after the last key.
  sleepSeconds(3);
  ASSERT_EQ(window.stop(SIGTERM).status, 128 + SIGTERM);

  const Image frame = window.frame();
  ASSERT_EQ(frame.width, 1920);
  ASSERT_EQ(frame.height, 960);
  const PanelLayout layout = panelLayout(Aspect::screen43, {1920, 960}, true);
  const std::vector<std::string> panel = readPanel(frame, layout);
  SCOPED_TRACE(joined(panel));
  EXPECT_TRUE(holds(panel, "YOU           ? 13"));
  EXPECT_TRUE(holds(panel, "SOVIET BLOCK  ? 10"));
  EXPECT_TRUE(holds(panel, "COMMON MARKET ? 20"));
  EXPECT_TRUE(holds(panel, "COMMON MARKET'S TURN"));
  EXPECT_TRUE(holds(panel, "Place armies: type a country, a comma"));
  EXPECT_TRUE(holds(panel, "Enter place"));
  // The newest messages of the computer turns, as the transcript has them, stand at the bottom
  // of the log in order.
  const std::vector<std::string> messages = transcriptMessages(folder, script);
  ASSERT_GE(messages.size(), 8u);
  std::size_t row = 0;
  for (std::size_t m = messages.size() - 6; m < messages.size() - 1; ++m) {
    if (static_cast<int>(messages[m].size()) > layout.columns) continue;
    while (row < panel.size() && panel[row] != messages[m]) ++row;
    EXPECT_LT(row, panel.size()) << messages[m];
  }
  // The picture beside the panel is the game's own, at its shape.
  Image picture{1280, 960, {}};
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 1280; ++x) picture.pixels.push_back(frame.at(x, y));
  }
  EXPECT_EQ(compareFrame(picture, loadPng(folder.path("headless.png")), false, white), "");
}

TEST(WindowPanel, ClicksOnCountriesAndKeyHintsTypeKeysThatAreRecorded) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  writeFile(folder.path("start.txt"), "0\nF ");
  PanelWindow window(server, folder, {"--keys", "start.txt"});
  ASSERT_FALSE(window.waitShown().empty());
  ASSERT_TRUE(window.waitReceived("0\nF "));
  // The placement wants a country and a number: a click on country 12 types "12,".
  const auto [x12, y12] = windowPoint(100, 210);
  window.click(x12, y12);
  ASSERT_TRUE(window.waitReceived("0\nF 12,"));
  window.xdotool({"type", "--delay", "20", "4"});
  window.xdotool({"key", "Return"});
  window.xdotool({"type", "--delay", "20", "A"});
  ASSERT_TRUE(window.waitReceived("0\nF 12,4\nA"));
  // The attack asks for one country: a click on country 11 types "11", and a click on the
  // hint's Enter types Enter.
  const auto [x11, y11] = windowPoint(55, 210);
  window.click(x11, y11);
  ASSERT_TRUE(window.waitReceived("0\nF 12,4\nA11"));
  const PanelLayout layout = panelLayout(Aspect::screen43, {1920, 960}, true);
  const int cell = static_cast<int>(8 * layout.textScale);
  // "Enter choose", under "Country to attack: ...", above the keypad's rows: the digits, an
  // empty row, Backspace and Enter.
  const int keysRow = layout.rows - 4;
  window.click(layout.text.x + 2 * cell,
               layout.text.y + keysRow * static_cast<int>(14 * layout.textScale) + 10);
  EXPECT_TRUE(window.waitReceived("0\nF 12,4\nA11\n"));
  // A click on the sea, or on a country while no country is asked for, types nothing.
  const auto [seaX, seaY] = windowPoint(600, 100);
  window.click(seaX, seaY);
  EXPECT_TRUE(window.waitReceived("0\nF 12,4\nA11\n"));
  ASSERT_EQ(window.stop(SIGTERM).status, 128 + SIGTERM);
}

TEST(WindowPanel, TheKeypadTypesAPlacementWithNoKeyboard) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  writeFile(folder.path("start.txt"), "0\nF ");
  PanelWindow window(server, folder, {"--keys", "start.txt"});
  ASSERT_FALSE(window.waitShown().empty());
  ASSERT_TRUE(window.waitReceived("0\nF "));
  // The keypad's two rows at the panel's foot, an empty row between them, in 39 columns:
  // " 1   2 ... 0 " above " ,   .   -   Backspace   Enter ".
  const PanelLayout layout = panelLayout(Aspect::screen43, {1920, 960}, true);
  ASSERT_EQ(layout.columns, 39);
  const auto clickCell = [&](int row, int column) {
    window.click(layout.text.x + static_cast<int>((column + 0.5) * 8 * layout.textScale),
                 layout.text.y + static_cast<int>((row + 0.5) * 14 * layout.textScale));
  };
  const int digits = layout.rows - 3, signs = layout.rows - 1;
  clickCell(digits + 1, 9);  // the empty row between types nothing
  clickCell(digits, 9);      // 3
  clickCell(digits, 37);     // 0
  clickCell(signs, 1);       // ,
  clickCell(digits, 15);     // 4
  clickCell(digits, 12);     // the blank between 4 and 5 types nothing
  ASSERT_TRUE(window.waitReceived("0\nF 30,4"));
  clickCell(signs, 27);  // Enter
  EXPECT_TRUE(window.waitReceived("0\nF 30,4\n"));
  // The game took the placement: at the menu the keypad holds its four letters alone, in the
  // last row, and A there attacks.
  sleepSeconds(1);
  clickCell(signs, 1);  // A
  EXPECT_TRUE(window.waitReceived("0\nF 30,4\nA"));
  ASSERT_EQ(window.stop(SIGTERM).status, 128 + SIGTERM);
  const std::vector<std::string> panel = readPanel(window.frame(), layout);
  SCOPED_TRACE(joined(panel));
  EXPECT_EQ(panel[static_cast<std::size_t>(layout.rows - 3)],
            " 1   2   3   4   5   6   7   8   9   0");
  EXPECT_EQ(panel[static_cast<std::size_t>(layout.rows - 2)], "");
  EXPECT_EQ(panel[static_cast<std::size_t>(layout.rows - 1)], " Backspace   Enter");
}

TEST(WindowPanel, TheEndKeepsTheBoardAndTheSummaryWithItsOffersUntilQLeaves) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  // The human loses every country; the keys left over are never taken, so the powers' turns
  // are replayed without their pauses to the end of the game.
  const std::string game = readFile(std::string(CONQUEST_TEST_DATA) + "/seed0_market_wins.keys");
  writeFile(folder.path("game.txt"), game + "   ");
  PanelWindow window(server, folder, {"--keys", "game.txt", "--transcript", "t.txt"});
  ASSERT_FALSE(window.waitShown().empty());
  ASSERT_TRUE(window.waitReceived(game));
  // The game is over in a moment; the window stays.
  ASSERT_TRUE(waitFor([&] { return !window.running(); }, 3) == false);
  EXPECT_TRUE(window.running());
  // A key that is no offer does nothing, and no key of the end reaches the game.
  window.xdotool({"key", "--delay", "30", "space", "x", "Return", "F1", "Tab"});
  EXPECT_FALSE(waitFor([&] { return !window.running(); }, 1));
  window.xdotool({"key", "q"});
  const ProcessResult result = window.wait();
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(window.received(), game);

  const std::vector<std::string> panel =
      readPanel(window.frame(), panelLayout(Aspect::screen43, {1920, 960}, true));
  SCOPED_TRACE(joined(panel));
  EXPECT_TRUE(holds(panel, "THE COMMON MARKET HAS WON"));
  EXPECT_TRUE(holds(panel, "30 cycles played."));
  EXPECT_TRUE(holds(panel, "COMMON MARKET ? 43"));
  EXPECT_TRUE(holds(panel, "N new game  W watch this game  Q leave"));
  const std::string transcript = readFile(folder.path("t.txt"));
  EXPECT_NE(transcript.find("THE COMMON MARKET HAS CONQUERED THE WORLD\n"), std::string::npos);
}

// A new player's first game, lost: the end's summary shows the statistics of the one game kept,
// a second game's end counts both, and the third game's start shows them.
TEST(WindowPanel, TheEndShowsTheStatisticsOfThePlayersGames) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string game = readFile(std::string(CONQUEST_TEST_DATA) + "/seed0_market_wins.keys");
  writeFile(folder.path("game.txt"), game + "   ");
  for (const char* games :
       {"Your games: 1 (0 won, 1 lost, 0 left)", "Your games: 2 (0 won, 2 lost, 0 left)"}) {
    SCOPED_TRACE(games);
    PanelWindow window(server, folder, {"--keys", "game.txt"});
    ASSERT_FALSE(window.waitShown().empty());
    ASSERT_TRUE(window.waitReceived(game));
    sleepSeconds(2);
    window.xdotool({"key", "q"});
    ASSERT_EQ(window.wait().status, 0);
    const std::vector<std::string> panel =
        readPanel(window.frame(), panelLayout(Aspect::screen43, {1920, 960}, true));
    SCOPED_TRACE(joined(panel));
    EXPECT_TRUE(holds(panel, games));
    EXPECT_TRUE(holds(panel, "Win rate 0 % (95 %: 0 % to"));
    EXPECT_TRUE(holds(panel, "Your dice were just as good as expected"));
    EXPECT_TRUE(holds(panel, "Each finished game's cycles"));  // over their chart
  }
  // The next game's start shows the games so far, at the seed question.
  PanelWindow next(server, folder, {});
  ASSERT_FALSE(next.waitShown().empty());
  sleepSeconds(1);
  ASSERT_EQ(next.stop(SIGTERM).status, 128 + SIGTERM);
  const std::vector<std::string> panel =
      readPanel(next.frame(), panelLayout(Aspect::screen43, {1920, 960}, true));
  SCOPED_TRACE(joined(panel));
  EXPECT_TRUE(holds(panel, "Your games: 2 (0 won, 2 lost, 0 left)"));
  EXPECT_TRUE(holds(panel, "Over all your games your dice were just"));
}

// The picture part of a frame of the window with the panel, as a frame of its own.
Image picturePart(const Image& frame) {
  const PanelLayout layout = panelLayout(Aspect::screen43, {frame.width, frame.height}, true);
  Image picture{layout.picture.x + layout.picture.width, frame.height, {}};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(frame.at(x, y));
  }
  return picture;
}

// A won game in the window, its end screen shown: the leftover keys are never taken, so the
// powers' turns replay without their pauses.
class WonGameWindow : public PanelWindow {
 public:
  WonGameWindow(const XServer& server, const TempFolder& folder)
      : PanelWindow(server, folder,
                    (writeFile(folder.path("game.txt"), game() + "   "),
                     std::vector<std::string>{"--keys", "game.txt"})) {}
  static std::string game() {
    return readFile(std::string(CONQUEST_TEST_DATA) + "/seed0_market_wins.keys");
  }
  // Waits for the window and the end of the game (a moment after its last key).
  bool shownToTheEnd() {
    if (waitShown().empty() || !waitReceived(game())) return false;
    sleepSeconds(2);
    return running();
  }
};

// N starts a new game in the same window at the seed question; it is kept as the last game, and
// the first game's record holds the first game alone.
TEST(WindowPanel, NAtTheEndStartsANewGameAtTheSeedQuestionKeptAsTheLastGame) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  WonGameWindow window(server, folder);
  ASSERT_TRUE(window.shownToTheEnd());
  window.xdotool({"key", "n"});
  sleepSeconds(0.5);
  window.xdotool({"type", "--delay", "20", "12"});
  const std::string last = folder.path("state/conquest/last-game.keys");
  EXPECT_TRUE(waitFor([&] { return readFile(last) == "12"; }, 30)) << readFile(last);
  ASSERT_EQ(window.stop(SIGTERM).status, 128 + SIGTERM);
  EXPECT_EQ(window.received(), WonGameWindow::game());
  // "Random Number Seed? 12" with the cursor in column 23, the panel beside it.
  EXPECT_EQ(compareFrame(picturePart(window.frame()), runHeadlessScreenshot(folder, "12"), false,
                         0xFFAAAAAA, {{2, 23}}),
            "");
}

// W opens the viewer at the end of this game; leaving it comes back to the end's offers, and a
// second W shows the viewer again, whose frame is the headless picture of the whole game.
TEST(WindowPanel, WAtTheEndWatchesThisGameInTheViewerFromItsEnd) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  const PanelLayout layout = panelLayout(Aspect::screen43, {1920, 960}, true);
  // Where the end's offers stand: the same game ends on the same panel.
  int offersRow = -1;
  std::size_t watchColumn = 0;
  {
    TempFolder first;
    WonGameWindow ended(server, first);
    ASSERT_TRUE(ended.shownToTheEnd());
    ASSERT_EQ(ended.stop(SIGTERM).status, 128 + SIGTERM);
    const std::vector<std::string> panel = readPanel(ended.frame(), layout);
    for (std::size_t r = 0; r < panel.size(); ++r) {
      const std::size_t at = panel[r].find("W watch this game");
      if (at == std::string::npos) continue;
      offersRow = static_cast<int>(r);
      watchColumn = at + 8;  // the "c" of "watch": a word of the offer, not its letter
    }
    ASSERT_GE(offersRow, 0) << joined(panel);
  }
  TempFolder folder;
  WonGameWindow window(server, folder);
  ASSERT_TRUE(window.shownToTheEnd());
  window.xdotool({"key", "--delay", "300", "w", "q"});
  sleepSeconds(0.5);
  EXPECT_TRUE(window.running());  // back at the end, not gone
  // A click on the offer's words watches the game as its letter does.
  window.click(layout.text.x + static_cast<int>((static_cast<double>(watchColumn) + 0.5) * 8 *
                                                layout.textScale),
               layout.text.y + static_cast<int>((offersRow + 0.5) * 14 * layout.textScale));
  sleepSeconds(1);
  ASSERT_EQ(window.stop(SIGTERM).status, 128 + SIGTERM);
  EXPECT_EQ(window.received(), WonGameWindow::game());
  const Image frame = window.frame();
  const std::vector<std::string> panel =
      readPanel(frame, panelLayout(Aspect::screen43, {1920, 960}, true));
  SCOPED_TRACE(joined(panel));
  EXPECT_TRUE(holds(panel, "REPLAY"));
  const int keys = static_cast<int>(WonGameWindow::game().size());
  EXPECT_TRUE(holds(panel, "key " + std::to_string(keys) + " of " + std::to_string(keys) +
                               ": THE COMMON MARKET HAS"));
  EXPECT_EQ(compareFrame(picturePart(frame), runHeadlessScreenshot(folder, WonGameWindow::game()),
                         false, white),
            "");
  // Watching plays no game: the last game's file still holds the game watched.
  EXPECT_EQ(readFile(folder.path("state/conquest/last-game.keys")), WonGameWindow::game());
}

// The window's own terminal and panel over a game played in this process: at each wait for a
// key the frame is drawn and read back, then the script's next key is handed over.
class PanelAtEachWait final : public Terminal {
 public:
  PanelAtEachWait(SdlTerminal& window, const TempFolder& folder, std::string keys)
      : window_(window), folder_(folder), keys_(std::move(keys)) {}
  void present(const Picture& picture) override {
    shown_ = &picture;
    window_.present(picture);
  }
  Key waitKey() override {
    if (beforeCapture) beforeCapture();
    if (shown_ != nullptr) window_.present(*shown_);  // the panel as the hook left it
    std::string error;
    EXPECT_TRUE(window_.capture(folder_.path("wait.bmp"), error)) << error;
    if (readsPanel) {
      const Image frame = loadBmp(folder_.path("wait.bmp"));
      panels.push_back(
          readPanel(frame, panelLayout(Aspect::screen43, {frame.width, frame.height}, true)));
    }
    if (next_ == keys_.size()) throw StopRequest{StopReason::keysExhausted};
    const char key = keys_[next_++];
    return Key::character(key == '\n' ? 13 : key);
  }
  void pause(int) override {}
  std::vector<std::vector<std::string>> panels;  // the panel at each wait, in order
  std::function<void()> beforeCapture;           // run at each wait, before the frame is read
  bool readsPanel = true;  // reads the panel's cells (in whole font pixels at every size)

 private:
  const Picture* shown_ = nullptr;
  SdlTerminal& window_;
  const TempFolder& folder_;
  std::string keys_;
  std::size_t next_ = 0;
};

// The log is never behind the picture: while the game waits for an answer, the question and what
// has been typed so far already stand at the bottom of the panel's log. The frame is drawn by the
// window's own terminal and panel through SDL's software renderer, in SDL's display-less video
// driver: a frame is read in the middle of the game, which the program's capture (at its end)
// cannot give.
TEST(WindowPanel, TheQuestionShowsInThePanelBeforeItIsAnswered) {
  TempFolder folder;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("conquest", 0, 0, 1920, 960, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    SdlTerminal sdl(window, renderer, Aspect::screen43);
    PanelAtEachWait terminal(sdl, folder, "0\nF 30,4\nA2");
    FanOutObserver observers;
    MessageLog log;
    const auto game = std::make_unique<Game>(terminal, &observers);
    GameFollower follower(*game);
    observers.add(log);
    observers.add(follower);
    WindowAdditions additions(renderer, Aspect::screen43, follower, log);
    sdl.setAdditions(&additions);
    runGame(*game, 10);
    sdl.setAdditions(nullptr);

    // The last two waits: for the target's first key, and for the key after "2".
    ASSERT_GE(terminal.panels.size(), 2u);
    const std::vector<std::string>& asked = terminal.panels[terminal.panels.size() - 2];
    const std::vector<std::string>& typed = terminal.panels.back();
    const auto hasRow = [](const std::vector<std::string>& panel, const std::string& text) {
      for (const std::string& row : panel) {
        if (row == text) return true;
      }
      return false;
    };
    EXPECT_TRUE(hasRow(asked, "ATTACK WHO?")) << joined(asked);
    EXPECT_TRUE(hasRow(typed, "ATTACK WHO? 2")) << joined(typed);
    EXPECT_FALSE(hasRow(asked, "ATTACK WHO? 2")) << joined(asked);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

// A game played in this process on the window's own terminal (the frame read at each wait),
// followed by its panel as the program follows it.
struct PanelGame {
  PanelGame(SdlTerminal& sdl, SDL_Renderer* renderer, const TempFolder& folder, std::string keys)
      : terminal(sdl, folder, std::move(keys)),
        game(std::make_unique<Game>(terminal, &observers)),
        follower(*game),
        additions(renderer, Aspect::screen43, follower, log),
        sdl_(sdl) {
    observers.add(log);
    observers.add(follower);
    sdl_.setAdditions(&additions);
  }
  ~PanelGame() { sdl_.setAdditions(nullptr); }
  PanelGame(const PanelGame&) = delete;
  PanelGame& operator=(const PanelGame&) = delete;
  void play() { runGame(*game, 10); }

  PanelAtEachWait terminal;
  FanOutObserver observers;
  MessageLog log;
  std::unique_ptr<Game> game;
  GameFollower follower;
  WindowAdditions additions;

 private:
  SdlTerminal& sdl_;
};

// The centre of a country's box in a window of this layout: where a test puts the pointer on it.
std::pair<int, int> countryCentre(const PanelLayout& layout, int country) {
  const Rectangle box = CountryMap().box(country);
  return {layout.picture.x + (box.x + box.width / 2) * layout.picture.width / 640,
          layout.picture.y + (box.y + box.height / 2) * layout.picture.height / 350};
}

// The pointer moved onto a country, through SDL's queue.
void pushPointerOn(const PanelLayout& layout, int country) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  std::tie(motion.motion.x, motion.motion.y) = countryCentre(layout, country);
  SDL_PushEvent(&motion);
}

// The window's own terminal and panel in SDL's display-less driver, as above.
struct OffscreenWindow {
  OffscreenWindow(int width, int height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (ok) window = SDL_CreateWindow("conquest", 0, 0, width, height, 0);
    if (window != nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ok = ok && renderer != nullptr;
  }
  ~OffscreenWindow() {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  bool ok = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// The pointer rests on the attacking country through an attack: at each "GO AGAIN" its line in
// the panel gives the armies the last exchange left, which the world table takes only when the
// attack ends.
TEST(WindowPanel, TheHoverLineFollowsTheBattle) {
  TempFolder folder;
  OffscreenWindow offscreen(1920, 960);
  ASSERT_TRUE(offscreen.ok) << SDL_GetError();
  SdlTerminal sdl(offscreen.window, offscreen.renderer, Aspect::screen43);
  // Seed 0: 30 is the human's, with 9 armies once 4 are placed; 22 borders it.
  PanelGame played(sdl, offscreen.renderer, folder, "0\nF 30,4\nA22\n30\nYYYYYYYY");
  PanelAtEachWait& terminal = played.terminal;
  const GameFollower& follower = played.follower;
  std::vector<std::string> expected;
  std::vector<bool> risky;  // at GO AGAIN with no more attackers than defenders
  terminal.beforeCapture = [&] {
    risky.push_back(follower.question() == Question::goAgain &&
                    played.game->battle.attackerArmies <= played.game->battle.defenderArmies);
    pushPointerOn(panelLayout(Aspect::screen43, {1920, 960}, true), 30);
    expected.push_back(follower.question() == Question::goAgain
                           ? "30  ? YOU  " + numberText(played.game->battle.attackerArmies) +
                                 " armies"
                           : "");
  };
  played.play();
  int battles = 0;
  ASSERT_EQ(terminal.panels.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i].empty()) continue;
    ++battles;
    EXPECT_TRUE(holds(terminal.panels[i], expected[i])) << expected[i] << "\n"
                                                        << joined(terminal.panels[i]);
    EXPECT_TRUE(holds(terminal.panels[i], "YOU attack 22 from 30: ")) << joined(terminal.panels[i]);
    // The warning that the next exchange can take every attacker, exactly when it can.
    EXPECT_EQ(holds(terminal.panels[i], "Another exchange can lose 30:"), risky[i])
        << joined(terminal.panels[i]);
  }
  EXPECT_GE(battles, 2);
  EXPECT_GE(std::count(risky.begin(), risky.end(), true), 1);  // the warning is met here
}

// A window smaller than the start-up size (500 x 300): the panel's text is the 6 x 8 font at its
// own size, in whole pixels, and read back from the frame at ATTACK WHO with the pointer on an
// enemy it holds the continents, the likeliest attack with its figure whole, the question's keys
// and the keypad.
TEST(WindowPanel, ASmallWindowTakesTheSmallFontAndKeepsTheContinentsAtAttackWho) {
  TempFolder folder;
  OffscreenWindow offscreen(500, 300);
  ASSERT_TRUE(offscreen.ok) << SDL_GetError();
  const PanelLayout layout = panelLayout(Aspect::screen43, {500, 300}, true);
  ASSERT_EQ(layout.font, PanelFont::small);
  ASSERT_EQ(layout.textScale, 1);
  ASSERT_EQ(layout.columns, layout.panel.width / 6 - 1);
  ASSERT_EQ(layout.rows, 300 / 8);
  SdlTerminal sdl(offscreen.window, offscreen.renderer, Aspect::screen43);
  // Seed 0: 12 is the human's, 11 the enemy beside it.
  PanelGame played(sdl, offscreen.renderer, folder, "0\nF 12,4\nA");
  GameView atTarget;
  played.terminal.beforeCapture = [&] {
    if (played.follower.question() != Question::attackTarget) return;
    pushPointerOn(layout, 11);
    atTarget = describeGame(played.follower, played.log, ViewInputs{});
  };
  played.play();
  ASSERT_FALSE(played.terminal.panels.empty());
  ASSERT_FALSE(atTarget.attacks.empty());
  const std::vector<std::string>& rows = played.terminal.panels.back();
  SCOPED_TRACE(joined(rows));
  EXPECT_TRUE(holds(rows, "YOU"));
  EXPECT_TRUE(holds(rows, "CONTINENT"));
  for (const ContinentLine& continent : atTarget.continents) {
    EXPECT_TRUE(holds(rows, continent.membersText)) << continent.membersText;
  }
  EXPECT_TRUE(holds(rows, "Odds 12 on 11,"));
  // The likeliest attack: its start on one row, its chance with its sign on one row.
  const std::string& brief = atTarget.attacks.front().brief;
  EXPECT_TRUE(holds(rows, brief.substr(0, brief.find(':'))));
  EXPECT_TRUE(holds(rows, brief.substr(brief.rfind(' ', brief.size() - 3) + 1))) << brief;
  EXPECT_TRUE(holds(rows, "Enter choose"));
  EXPECT_TRUE(holds(rows, " Backspace "));
  // Drawn in whole font pixels: no colour of a smoothed edge between the panel's own few.
  const Image frame = loadBmp(folder.path("wait.bmp"));
  std::set<std::uint32_t> colours;
  for (int y = layout.text.y; y < layout.text.y + layout.text.height; ++y) {
    for (int x = layout.text.x; x < layout.text.x + layout.text.width; ++x) {
      colours.insert(frame.at(x, y) & 0xFFFFFF);
    }
  }
  EXPECT_LE(colours.size(), 12u);
}

}  // namespace
}  // namespace conquest::test

namespace conquest::test {
namespace {

TEST(WindowPanel, AClickOnAnEnemyStartsTheAttackAndASecondClickTypesNothing) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  writeFile(folder.path("start.txt"), "0\nF 12,4\n");
  PanelWindow window(server, folder, {"--keys", "start.txt"});
  ASSERT_FALSE(window.waitShown().empty());
  ASSERT_TRUE(window.waitReceived("0\nF 12,4\n"));
  // At the menu a click on 11, the enemy beside 12, types the attack and its target.
  const auto [x11, y11] = windowPoint(55, 210);
  window.click(x11, y11);
  ASSERT_TRUE(window.waitReceived("0\nF 12,4\nA11\n"));
  // At the source question two clicks on 12 type its number once.
  const auto [x12, y12] = windowPoint(100, 210);
  window.click(x12, y12);
  ASSERT_TRUE(window.waitReceived("0\nF 12,4\nA11\n12"));
  window.click(x12, y12);
  EXPECT_TRUE(window.waitReceived("0\nF 12,4\nA11\n12"));
  // The pointer on 12 shows the odds of 12 on 11, as battleOdds gives them for its counts (the
  // frame is captured as the window closes).
  sleepSeconds(1);
  ASSERT_EQ(window.stop(SIGTERM).status, 128 + SIGTERM);
  const Image frame = window.frame();
  ASSERT_EQ(frame.width, 1920);
  ASSERT_EQ(frame.height, 960);
  std::string text;
  for (const std::string& row : readPanel(frame, panelLayout(Aspect::screen43, {1920, 960}, true)))
    text += row;
  const std::size_t at = text.find("Odds 12 on 11, ");
  ASSERT_NE(at, std::string::npos) << text;
  const std::string shown = text.substr(at);
  float attackers = 0, defenders = 0;
  ASSERT_EQ(std::sscanf(shown.c_str(), "Odds 12 on 11, %f against %f", &attackers, &defenders), 2);
  const std::string expected = describeOdds(12, 11, attackers, defenders).words;
  EXPECT_EQ(shown.substr(0, expected.size()), expected) << text;
}

// The real program's window made 500 x 300 at ATTACK WHO, the pointer on an enemy: the panel's
// small font read back from the frame holds the continents, the odds and the question's keys.
TEST(WindowPanel, AWindowMadeSmallShowsThePanelInTheSmallFont) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  writeFile(folder.path("start.txt"), "0\nF 12,4\nA");
  PanelWindow window(server, folder, {"--keys", "start.txt"});
  const std::string id = window.waitShown();
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(window.waitReceived("0\nF 12,4\nA"));
  window.xdotool({"windowsize", id, "500", "300"});
  sleepSeconds(1);
  // The pointer on 11, the enemy beside 12, in the picture's place at 500 x 300.
  const PanelLayout layout = panelLayout(Aspect::screen43, {500, 300}, true);
  ASSERT_EQ(layout.font, PanelFont::small);
  const auto [x11, y11] = countryCentre(layout, 11);
  window.xdotool({"mousemove", "--window", id, std::to_string(x11), std::to_string(y11)});
  sleepSeconds(1);
  ASSERT_EQ(window.stop(SIGTERM).status, 128 + SIGTERM);
  const Image frame = window.frame();
  ASSERT_EQ(frame.width, 500);
  ASSERT_EQ(frame.height, 300);
  const std::vector<std::string> rows = readPanel(frame, layout);
  SCOPED_TRACE(joined(rows));
  for (const char* shown :
       {"CONTINENT", "1-10", "11-14", "15 16 21-23 29 30", "17-20 24-28 31", "32 33 36-38 41-43",
        "34 35 39 40", "11 ? SOVIET BLOCK 4 armies", "A click types \"11\".", "Odds 12 on 11,",
        "80.8 %", "Enter choose", " Backspace "}) {
    EXPECT_TRUE(holds(rows, shown)) << shown;
  }
}

}  // namespace
}  // namespace conquest::test
