#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "sdl/window_harness.hpp"

// The real program in a window on a private X server: keys typed with xdotool, the frame read back
// from the renderer at the end (the CONQUEST_WINDOW_CAPTURE hook), compared with headless runs of
// the same keys.
namespace conquest::test {
namespace {

constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t lightGrey = 0xFFAAAAAA;

struct HeadlessRun {
  nlohmann::json dump;
  Image screenshot;
};

HeadlessRun runHeadless(const TempFolder& folder, const std::string& script) {
  writeFile(folder.path("headless-keys.txt"), script);
  const ProcessResult result = run({CONQUEST_BINARY, "--headless", "--keys", "headless-keys.txt",
                                    "--dump", "dump.json", "--screenshot", "headless.png"},
                                   {}, folder.folder());
  EXPECT_EQ(result.status, 0) << result.err;
  HeadlessRun headless;
  headless.dump = nlohmann::json::parse(readFile(folder.path("dump.json")), nullptr, false);
  headless.screenshot = loadPng(folder.path("headless.png"));
  return headless;
}

// The pictures saved with PrintScreen in the folder.
std::vector<std::string> savedPictures(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.folder())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("conquest-", 0) == 0 && name.size() > 4 &&
        name.compare(name.size() - 4, 4, ".png") == 0) {
      names.push_back(name);
    }
  }
  return names;
}

// The program in a window of the X server, with the test hooks set.
class Window {
 public:
  // The keys the game receives are recorded in `record`, in the folder; the last game's keys are
  // kept in the folder's "state" (or where `stateHome` says).
  Window(const XServer& server, const TempFolder& folder, std::vector<std::string> options,
         std::string record = "record.txt", std::string stateHome = "")
      : server_(server),
        folder_(folder),
        record_(std::move(record)),
        process_(arguments(std::move(options)),
                 environment(stateHome.empty() ? folder.path("state") : stateHome),
                 folder.folder()) {}

  // Waits for the window to be shown and gives it the keyboard; returns its id.
  std::string waitShown() {
    id_ = waitForWindow(server_, folder_, process_.pid());
    return id_;
  }
  void xdotool(std::vector<std::string> arguments) const {
    const ProcessResult result = conquest::test::xdotool(server_, folder_, arguments);
    EXPECT_EQ(result.status, 0) << arguments[0] << ": " << result.err;
  }
  // The window's size as the X server sees it.
  std::pair<int, int> geometry() const {
    const ProcessResult result = run({"xdotool", "getwindowgeometry", id_},
                                     {"DISPLAY=" + server_.display()}, folder_.folder(), 30);
    const std::size_t at = result.out.find("Geometry: ");
    int width = 0;
    int height = 0;
    if (at != std::string::npos) {
      std::sscanf(result.out.c_str() + at, "Geometry: %dx%d", &width, &height);
    }
    return {width, height};
  }
  // Waits until the game has received exactly these keys (the record shows them), then a moment
  // more for it to draw what follows.
  bool waitReceived(const std::string& script) const {
    const bool received = waitFor([&] { return readFile(folder_.path(record_)) == script; }, 30);
    sleepSeconds(0.5);
    return received;
  }
  ProcessResult stop(int signal) {
    process_.signal(signal);
    return process_.wait(30);
  }
  Image frame() const { return loadBmp(folder_.path("frame.bmp")); }

 private:
  std::vector<std::string> arguments(std::vector<std::string> options) const {
    options.insert(options.begin(), CONQUEST_BINARY);
    options.push_back("--record");
    options.push_back(record_);
    return options;
  }
  std::vector<std::string> environment(const std::string& stateHome) const {
    return {"DISPLAY=" + server_.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
            "CONQUEST_WINDOW_CAPTURE=" + folder_.path("frame.bmp"), "XDG_STATE_HOME=" + stateHome};
  }

  const XServer& server_;
  const TempFolder& folder_;
  std::string record_;
  Process process_;
  std::string id_;
};

#define REQUIRE_X_SERVER(server)                                               \
  if (findProgram("xdotool").empty() || !(server).running()) {                 \
    GTEST_SKIP() << "needs Xvfb and xdotool to run the window on an X server"; \
  }

TEST(WindowProgram, OpensAtTheLargestWholeMultipleThatFits) {
  struct Case {
    int screenWidth;
    int screenHeight;
    std::vector<std::string> options;
    int width;
    int height;
  };
  const Case cases[] = {
      {1920, 1080, {"--classic"}, 1280, 960},
      {1920, 1080, {"--classic", "--aspect", "square"}, 1920, 1050},
      {1920, 1080, {"--classic", "--scale", "1"}, 640, 480},
      {1024, 768, {"--classic"}, 640, 480},
      // The X server has no window manager to make the window cover the screen; the renderer
      // draws for the full screen all the same.
      {1024, 768, {"--classic", "--fullscreen"}, 1024, 768},
      // With the panel beside the picture the window is half as wide again.
      {1920, 1080, {}, 1920, 960},
      {1920, 1080, {"--aspect", "square"}, 1920, 700},
      {1920, 1080, {"--scale", "1"}, 960, 480},
      {1024, 768, {}, 960, 480},
  };
  for (const Case& c : cases) {
    std::string options;
    for (const std::string& option : c.options) options += " " + option;
    SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + options);
    XServer server(c.screenWidth, c.screenHeight);
    REQUIRE_X_SERVER(server);
    TempFolder folder;
    Window window(server, folder, c.options);
    ASSERT_FALSE(window.waitShown().empty());
    if (options.find("--fullscreen") == std::string::npos) {
      EXPECT_EQ(window.geometry(), std::make_pair(c.width, c.height));
    }
    const ProcessResult result = window.stop(SIGTERM);
    EXPECT_EQ(result.status, 128 + SIGTERM) << result.err;
    const Image frame = window.frame();
    EXPECT_EQ(frame.width, c.width);
    EXPECT_EQ(frame.height, c.height);
  }
}

TEST(WindowProgram, TypedKeysDriveTheStartUpAndTheWindowShowsTheHeadlessPicture) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  Window window(server, folder, {"--classic"});
  ASSERT_FALSE(window.waitShown().empty());

  window.xdotool({"type", "--delay", "20", "0"});
  window.xdotool({"key", "--delay", "20", "Return"});
  ASSERT_TRUE(window.waitReceived("0\n"));
  // PrintScreen saves the picture the game shows, as the headless screenshot has it.
  window.xdotool({"key", "Print"});
  ASSERT_TRUE(waitFor([&] { return !savedPictures(folder).empty(); }, 30));
  // Ctrl+S saves it too, for a desktop that keeps PrintScreen to itself.
  window.xdotool({"key", "ctrl+s"});
  ASSERT_TRUE(waitFor([&] { return savedPictures(folder).size() == 2; }, 30));
  window.xdotool({"type", "--delay", "20", "F"});
  window.xdotool({"key", "--delay", "20", "F11", "alt+Return", "space"});
  ASSERT_TRUE(window.waitReceived("0\nF "));  // the window's own keys never reach the game
  const ProcessResult result = window.stop(SIGTERM);
  ASSERT_EQ(result.status, 128 + SIGTERM) << result.err;

  // The names are printed, one a line, and the files are the only ones saved.
  const std::string saved = result.out.substr(0, result.out.find('\n'));
  const std::string second = result.out.substr(
      saved.size() + 1, result.out.find('\n', saved.size() + 1) - saved.size() - 1);
  EXPECT_EQ(result.out, saved + "\n" + second + "\n");
  std::vector<std::string> printed{saved, second};
  std::vector<std::string> found = savedPictures(folder);
  std::sort(printed.begin(), printed.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, printed);
  const HeadlessRun seedEntered = runHeadless(folder, "0\n");
  for (const std::string& file : {saved, second}) {
    EXPECT_EQ(loadPng(folder.path(file)).pixels, seedEntered.screenshot.pixels) << file;
  }

  const HeadlessRun started = runHeadless(folder, "0\nF ");
  const Image frame = window.frame();
  EXPECT_EQ(frame.width, 1280);
  EXPECT_EQ(frame.height, 960);
  EXPECT_EQ(compareFrame(frame, started.screenshot, false, white), "");
}

TEST(WindowProgram, TheSeedDialogueIsGreyTextWithTheCursorAndAnInterruptEndsIt) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  Window window(server, folder, {"--classic"});
  ASSERT_FALSE(window.waitShown().empty());
  window.xdotool({"type", "--delay", "20", "12"});
  ASSERT_TRUE(window.waitReceived("12"));
  const ProcessResult result = window.stop(SIGINT);
  ASSERT_EQ(result.status, 128 + SIGINT) << result.err;

  const Image frame = window.frame();
  ASSERT_EQ(frame.width, 1280);
  // "Random Number Seed? 12" on row 2: the cursor stands in column 23.
  EXPECT_EQ(compareFrame(frame, runHeadless(folder, "12").screenshot, false, lightGrey, {{2, 23}}),
            "");
  const int x = 22 * 16 + 8;                        // the middle of column 23, two pixels to one
  const int underline = (14 + 11) * 960 / 350 + 1;  // the cursor's first pixel row
  EXPECT_EQ(frame.at(x, underline), lightGrey);
}

// A placement line for the human's reinforcements: the whole pool on the first own country.
std::string placeAll(const nlohmann::json& dump) {
  const std::string row = dump["rows"][22].get<std::string>();
  const std::size_t at = row.find("YOU HAVE ");
  EXPECT_NE(at, std::string::npos) << row;
  const int pool = std::atoi(row.c_str() + at + 9);
  for (int country = 1; country <= 43; ++country) {
    if (dump["world"][country]["owner"].get<double>() == 1) {
      return std::to_string(country) + "," + std::to_string(pool) + "\n";
    }
  }
  ADD_FAILURE() << "the human owns no country";
  return {};
}

TEST(WindowProgram, AResumedGameReplaysAtOnceAndRecordsTheSameGame) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  // A first turn placed and passed, the computer powers' turns, the second placement.
  std::string script = "3\nF ";
  script += placeAll(runHeadless(folder, script).dump) + "P";
  script += placeAll(runHeadless(folder, script).dump);
  const HeadlessRun expected = runHeadless(folder, script);
  ASSERT_EQ(expected.dump["ended"], "keysExhausted");
  ASSERT_GT(expected.dump["pauseSteps"].get<double>(), 0);
  writeFile(folder.path("game.txt"), script);

  Window window(server, folder, {"--classic", "--keys", "game.txt"});
  ASSERT_TRUE(window.waitReceived(script));
  const ProcessResult result = window.stop(SIGTERM);
  ASSERT_EQ(result.status, 128 + SIGTERM) << result.err;
  EXPECT_EQ(compareFrame(window.frame(), expected.screenshot, false, white), "");
  // The record holds the same game: replayed headless, it ends in the same state.
  writeFile(folder.path("recorded.txt"), readFile(folder.path("record.txt")));
  const HeadlessRun replayed = runHeadless(folder, readFile(folder.path("recorded.txt")));
  EXPECT_EQ(replayed.dump, expected.dump);

  // Resumed into its own file, the game adds only the keys typed after the replay.
  Window resumed(server, folder, {"--keys", "game.txt"}, "game.txt");
  ASSERT_FALSE(resumed.waitShown().empty());
  sleepSeconds(0.5);
  resumed.xdotool({"type", "--delay", "20", "R"});
  EXPECT_TRUE(resumed.waitReceived(script + "R"));
  EXPECT_EQ(resumed.stop(SIGTERM).status, 128 + SIGTERM);
}

// A game typed into the window and closed in the middle of the human's turn: --resume plays its
// keys again in a moment and goes on from the keyboard, adding the new keys to the same file.
TEST(WindowProgram, AGameClosedMidTurnIsContinuedByResumeToTheSameBoard) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string start = "5\nF ";
  const std::string placement = placeAll(runHeadless(folder, start).dump);
  // The placement typed without its Enter: the turn is half done.
  const std::string typed = start + placement.substr(0, placement.size() - 1);
  {
    Window window(server, folder, {"--classic"});
    ASSERT_FALSE(window.waitShown().empty());
    // The line end typed as its own key: xdotool types one inside a text unreliably.
    window.xdotool({"type", "--delay", "20", "5"});
    window.xdotool({"key", "--delay", "20", "Return"});
    window.xdotool({"type", "--delay", "20", typed.substr(2)});
    ASSERT_TRUE(window.waitReceived(typed)) << readFile(folder.path("record.txt"));
    EXPECT_EQ(window.stop(SIGTERM).status, 128 + SIGTERM);
  }
  const std::string lastGame = folder.path("state/conquest/last-game.keys");
  EXPECT_EQ(readFile(lastGame), typed);
  struct stat status {};
  ASSERT_EQ(::stat(folder.path("state/conquest").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  Window resumed(server, folder, {"--classic", "--resume"}, "resumed.txt");
  ASSERT_TRUE(resumed.waitReceived(typed));  // the other record holds the whole game
  ASSERT_FALSE(resumed.waitShown().empty());
  resumed.xdotool({"key", "Return"});
  ASSERT_TRUE(resumed.waitReceived(typed + "\n"));
  EXPECT_EQ(resumed.stop(SIGTERM).status, 128 + SIGTERM);
  EXPECT_EQ(readFile(lastGame), typed + "\n");
  EXPECT_EQ(
      compareFrame(resumed.frame(), runHeadless(folder, typed + "\n").screenshot, false, white),
      "");
}

TEST(WindowProgram, ResumeWithNoUnfinishedGameSaysSoAndExitsWithOne) {
  XServer server(1280, 1024);
  REQUIRE_X_SERVER(server);
  struct Case {
    const char* name;
    const char* keys;  // the last game's file, or none
    const char* message;
  };
  const Case cases[] = {
      {"no file", nullptr, "there is no unfinished game to resume ("},
      {"an empty file", "", "there is no unfinished game to resume ("},
      {"a won game", "won", "there is no unfinished game to resume: the last one was played"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    if (c.keys != nullptr) {
      std::filesystem::create_directories(folder.path("state/conquest"));
      writeFile(folder.path("state/conquest/last-game.keys"),
                std::string(c.keys) == "won"
                    ? readFile(CONQUEST_TEST_DATA "/seed0_market_wins.keys")
                    : c.keys);
    }
    const ProcessResult result = run({CONQUEST_BINARY, "--resume"},
                                     {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
                                      "XDG_STATE_HOME=" + folder.path("state")},
                                     folder.folder(), 30);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind(std::string("conquest: ") + c.message, 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

// A finished game's keys stay for replay until the next game starts; a headless run keeps none.
TEST(WindowProgram, AFinishedGameStaysInTheLastGameFileAndHeadlessRunsLeaveItAlone) {
  XServer server(1280, 1024);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  const std::string game = readFile(CONQUEST_TEST_DATA "/seed0_market_wins.keys");
  writeFile(folder.path("game.keys"), game);
  const std::vector<std::string> environment{"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
                                             "XDG_STATE_HOME=" + folder.path("state")};
  const ProcessResult played =
      run({CONQUEST_BINARY, "--classic", "--keys", "game.keys"}, environment, folder.folder(), 60);
  EXPECT_EQ(played.status, 0) << played.err;
  const std::string lastGame = folder.path("state/conquest/last-game.keys");
  EXPECT_EQ(readFile(lastGame), game);
  EXPECT_EQ(run({CONQUEST_BINARY, "--headless", "--keys", "game.keys", "--dump", "/dev/null"},
                environment, folder.folder())
                .status,
            0);
  EXPECT_EQ(readFile(lastGame), game);
}

// The last game's keys cannot be kept (the state folder's place is a file): one line says so,
// and the game is played as ever.
TEST(WindowProgram, AStateFolderThatCannotBeWrittenLeavesTheGamePlayable) {
  XServer server(1920, 1080);
  REQUIRE_X_SERVER(server);
  TempFolder folder;
  writeFile(folder.path("not-a-folder"), "");
  Window window(server, folder, {"--classic"}, "record.txt", folder.path("not-a-folder"));
  ASSERT_FALSE(window.waitShown().empty());
  window.xdotool({"type", "--delay", "20", "0"});
  window.xdotool({"key", "--delay", "20", "Return"});
  window.xdotool({"type", "--delay", "20", "F "});
  ASSERT_TRUE(window.waitReceived("0\nF "));
  const ProcessResult result = window.stop(SIGTERM);
  EXPECT_EQ(result.status, 128 + SIGTERM);
  EXPECT_EQ(result.err.rfind("conquest: the game's keys are not kept for --resume: ", 0), 0u)
      << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_EQ(compareFrame(window.frame(), runHeadless(folder, "0\nF ").screenshot, false, white),
            "");
}

TEST(WindowProgram, WithoutADisplayItSaysSoAndExitsWithOne) {
  TempFolder folder;
  const ProcessResult result = run(
      {CONQUEST_BINARY}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"}, folder.folder());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("conquest: no window could be opened (", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("); --headless runs without one\n"), std::string::npos) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
  EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace conquest::test
