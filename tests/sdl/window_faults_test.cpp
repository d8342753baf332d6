#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "sdl/window_harness.hpp"

// The window's edges to the display, its files and signals, each case as a hostile user tried it:
// the real program, on a private X server where it needs one.
namespace conquest::test {
namespace {

int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The environment of a run on `display` (none: no display at all), with the state folder in the
// test's scratch folder.
std::vector<std::string> environment(const TempFolder& folder, const std::string& display) {
  std::vector<std::string> variables{"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR",
                                     "XDG_STATE_HOME=" + folder.path("state")};
  variables.push_back(display.empty() ? "DISPLAY" : "DISPLAY=" + display);
  return variables;
}

// Runs that end by themselves: the status, the one line they print, and the files they leave.
TEST(WindowFaults, RunsThatEndByThemselvesSayWhyInOneLine) {
  struct Case {
    const char* name;
    bool display;  // on the X server, or with no display at all
    std::vector<std::string> options;
    int status;
    const char* message;  // the start of the one line on standard error
  };
  const std::string game = CONQUEST_TEST_DATA "/seed0_market_wins.keys";
  const Case cases[] = {
      // No display and no driver named: SDL's driver that shows nothing is never taken.
      {"no display", false, {}, 1, "conquest: no window could be opened ("},
      // The record is not touched before the window shows.
      {"no display, a record",
       false,
       {"--record", "old.keys"},
       1,
       "conquest: no window could be opened ("},
      // A whole game replayed into a record that cannot be written: the game plays to its end,
      // the failure is said once and the run fails.
      {"a full record",
       true,
       {"--classic", "--keys", game, "--record", "/dev/full"},
       1,
       "conquest: recording stopped, /dev/full could not be written: No space left on device"},
      {"a scale above 16", true, {"--scale", "17"}, 2, "conquest: --scale: 17 is above 16"},
  };
  XServer server(1280, 1024);
  if (!server.running()) GTEST_SKIP() << "needs Xvfb to run the window on an X server";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    writeFile(folder.path("old.keys"), "0\nF");
    std::vector<std::string> arguments{CONQUEST_BINARY};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProcessResult result =
        run(arguments, environment(folder, c.display ? server.display() : ""), folder.folder(), 30);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
    EXPECT_EQ(lines(result.err), 1) << result.err;
    EXPECT_EQ(readFile(folder.path("old.keys")), "0\nF");
  }
}

TEST(WindowFaults, WithoutItsModuleTheProgramSaysSoAndExitsWithOne) {
  TempFolder folder;
  // The program alone, away from the module beside it in the build folder.
  const std::string alone = folder.path("conquest");
  std::filesystem::copy_file(CONQUEST_BINARY, alone);
  const ProcessResult result = run({alone}, environment(folder, ":0"), folder.folder());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("conquest: the window is not installed (no " + folder.folder(), 0), 0u)
      << result.err;
  EXPECT_EQ(lines(result.err), 1) << result.err;
  // A headless game needs no module.
  writeFile(folder.path("keys"), "0\nF");
  EXPECT_EQ(run({alone, "--headless", "--keys", "keys"}, {}, folder.folder()).status, 0);
}

// An interrupt or a terminate signal ends a window and a headless run alike, with 128 + its
// number, while each waits for a key.
TEST(WindowFaults, SignalsEndBothModesWith128AndTheirNumber) {
  XServer server(1280, 1024);
  if (findProgram("xdotool").empty() || !server.running()) {
    GTEST_SKIP() << "needs Xvfb and xdotool to run the window on an X server";
  }
  for (const int signal : {SIGINT, SIGTERM}) {
    for (const bool headless : {false, true}) {
      SCOPED_TRACE(std::string(headless ? "headless" : "window") + ", signal " +
                   std::to_string(signal));
      TempFolder folder;
      // A headless run waits on a pipe that nobody writes: its key script never comes.
      ASSERT_EQ(::mkfifo(folder.path("keys").c_str(), 0600), 0);
      std::vector<std::string> arguments{CONQUEST_BINARY};
      if (headless) arguments.insert(arguments.end(), {"--headless", "--keys", "keys"});
      Process process(arguments, environment(folder, server.display()), folder.folder());
      if (headless) {
        sleepSeconds(0.3);
      } else {
        run({"xdotool", "search", "--sync", "--onlyvisible", "--pid",
             std::to_string(process.pid())},
            {"DISPLAY=" + server.display()}, folder.folder(), 30);
      }
      process.signal(signal);
      const ProcessResult result = process.wait(30);
      EXPECT_EQ(result.status, 128 + signal) << result.err;
      EXPECT_EQ(result.err, "");
    }
  }
}

// A scale whose window does not fit the display opens at the largest that fits, and says so.
TEST(WindowFaults, AScaleBeyondTheDisplayIsReducedToTheLargestThatFits) {
  XServer server(1024, 768);
  if (findProgram("xdotool").empty() || !server.running()) {
    GTEST_SKIP() << "needs Xvfb and xdotool to run the window on an X server";
  }
  TempFolder folder;
  Process process({CONQUEST_BINARY, "--classic", "--scale", "16"},
                  environment(folder, server.display()), folder.folder());
  const ProcessResult found =
      run({"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(process.pid())},
          {"DISPLAY=" + server.display()}, folder.folder(), 30);
  std::istringstream ids(found.out);
  std::string id;
  ids >> id;
  ASSERT_FALSE(id.empty());
  const ProcessResult geometry =
      run({"xdotool", "getwindowgeometry", id}, {"DISPLAY=" + server.display()}, folder.folder());
  EXPECT_NE(geometry.out.find("Geometry: 640x480"), std::string::npos) << geometry.out;
  process.signal(SIGTERM);
  const ProcessResult result = process.wait(30);
  EXPECT_EQ(result.err,
            "conquest: --scale 16 makes a window of 10240 x 7680, larger than the display's "
            "1024 x 768; it opens at --scale 1\n");
}

}  // namespace
}  // namespace conquest::test
