#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

// The last game's file and the records, as a hostile user tried them: the state folder and its
// file prepared by `setup`, a whole game (the Common Market wins, with 300 {up} keys after the
// start) replayed in a window that ends by itself, and `check` on what it left.
TEST(WindowFaults, TheLastGamesFileAndTheRecordsHoldWhateverIsInTheirPlace) {
  namespace fs = std::filesystem;
  std::string game = "0\nF";
  for (int i = 0; i < 300; ++i) game += "{up}";
  game += readFile(CONQUEST_TEST_DATA "/seed0_market_wins.keys").substr(3);
  // 3 + 4 x 255 bytes are whole keys; the next {up} is cut at byte 1024.
  const std::string wholeKeys = game.substr(0, 1023);
  struct Case {
    const char* name;
    std::function<void(const TempFolder&)> setup;
    std::vector<std::string> before;  // run before the program (prlimit ...)
    std::vector<std::string> options;
    int status;
    std::vector<std::string> says;  // the start of each line on standard error after "conquest: "
    std::function<void(const TempFolder&)> check;
  };
  const auto state = [](const TempFolder& folder) {
    fs::create_directories(folder.path("state/conquest"));
    fs::permissions(folder.path("state/conquest"), fs::perms::owner_all);
  };
  const std::string lastGame = "state/conquest/last-game.keys";
  const std::vector<std::string> fullAt1024{"prlimit", "--fsize=1024"};
  const bool root = ::geteuid() == 0;
  const Case cases[] = {
      // A full disk in the middle of a key: cut back to the last whole key, said once.
      {"a full disk, the last game's file",
       state,
       fullAt1024,
       {},
       0,
       // The history's line holds every key, so it is too large for the disk as well.
       {"the game's keys are not kept for --resume: ", "the game is not kept in the history: "},
       [&](const TempFolder& folder) {
         EXPECT_EQ(readFile(folder.path(lastGame)), wholeKeys);
         // The game up to there is a key script again, for --resume.
         EXPECT_EQ(run({CONQUEST_BINARY, "--headless", "--keys", folder.path(lastGame)}, {},
                       folder.folder())
                       .status,
                   0);
       }},
      {"a full disk, a record and the last game's file",
       state,
       fullAt1024,
       {"--record", "rec.keys"},
       1,
       {"recording stopped, rec.keys could not be written: File too large",
        "the game's keys are not kept for --resume: ", "the game is not kept in the history: "},
       [&](const TempFolder& folder) {
         EXPECT_EQ(readFile(folder.path("rec.keys")), wholeKeys);
         EXPECT_EQ(readFile(folder.path(lastGame)), wholeKeys);
       }},
      // Another user's folder (mode 0777), its file a link to the victim's: neither is used.
      {"another user's state folder",
       [&](const TempFolder& folder) {
         state(folder);
         writeFile(folder.path("victim.keys"), "precious");
         fs::create_symlink(folder.path("victim.keys"), folder.path(lastGame));
         fs::permissions(folder.path("state/conquest"), fs::perms::all);
         if (root) {
           ASSERT_EQ(::lchown(folder.path("state/conquest").c_str(), 65534, 65534), 0);
         }
       },
       {},
       {},
       0,
       {"the game's keys are not kept for --resume: "},
       [](const TempFolder& folder) {
         EXPECT_EQ(readFile(folder.path("victim.keys")), "precious");
       }},
      {"a link as the last game's file",
       [&](const TempFolder& folder) {
         state(folder);
         writeFile(folder.path("victim.keys"), "precious");
         fs::create_symlink(folder.path("victim.keys"), folder.path(lastGame));
       },
       {},
       {},
       0,
       {"the game's keys are not kept for --resume: "},
       [](const TempFolder& folder) {
         EXPECT_EQ(readFile(folder.path("victim.keys")), "precious");
       }},
  };
  XServer server(1280, 1024);
  if (!server.running()) GTEST_SKIP() << "needs Xvfb to run the window on an X server";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    writeFile(folder.path("game.keys"), game);
    c.setup(folder);
    std::vector<std::string> arguments = c.before;
    arguments.insert(arguments.end(), {CONQUEST_BINARY, "--classic", "--keys", "game.keys"});
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    // A full disk sends no signal: the file size limit's is ignored, as SIGXFSZ stays ignored
    // across exec.
    ::signal(SIGXFSZ, SIG_IGN);
    const ProcessResult result =
        run(arguments, environment(folder, server.display()), folder.folder(), 60);
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(result.status, c.status) << result.err;
    std::istringstream said(result.err);
    std::string line;
    std::size_t lineCount = 0;
    while (std::getline(said, line)) {
      ASSERT_LT(lineCount, c.says.size()) << result.err;
      EXPECT_EQ(line.rfind("conquest: " + c.says[lineCount], 0), 0u) << result.err;
      ++lineCount;
    }
    EXPECT_EQ(lineCount, c.says.size()) << result.err;
    c.check(folder);
    fs::permissions(folder.path("state/conquest"), fs::perms::owner_all);
  }
}

// A FIFO that no one reads, as a record, as the transcript written at the end, or in the last
// game's file's place: an interrupt or a terminate signal still ends the window, with 128 + its
// number.
TEST(WindowFaults, AFifoWithNoReaderNeverKeepsASignalFromEndingTheWindow) {
  XServer server(1280, 1024);
  if (findProgram("xdotool").empty() || !server.running()) {
    GTEST_SKIP() << "needs Xvfb and xdotool to run the window on an X server";
  }
  const std::string game = readFile(CONQUEST_TEST_DATA "/seed0_market_wins.keys");
  struct Case {
    const char* name;
    std::vector<std::string> options;
    const char* fifo;  // where the FIFO is made
    const char* says;  // the start of the one line on standard error, or none
  };
  const Case cases[] = {
      {"a record", {"--classic", "--record", "pipe"}, "pipe", nullptr},
      // The won game ends by itself; the window then waits to write the transcript.
      {"the transcript, at the end",
       {"--classic", "--keys", "game.keys", "--record", "rec.keys", "--transcript", "pipe"},
       "pipe",
       nullptr},
      {"the last game's file",
       {"--classic"},
       "state/conquest/last-game.keys",
       "conquest: the game's keys are not kept for --resume: "},
  };
  for (const Case& c : cases) {
    for (const int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(c.name) + ", signal " + std::to_string(signal));
      TempFolder folder;
      writeFile(folder.path("game.keys"), game);
      std::filesystem::create_directories(folder.path("state/conquest"));
      std::filesystem::permissions(folder.path("state/conquest"),
                                   std::filesystem::perms::owner_all);
      ASSERT_EQ(::mkfifo(folder.path(c.fifo).c_str(), 0600), 0);
      std::vector<std::string> arguments{CONQUEST_BINARY};
      arguments.insert(arguments.end(), c.options.begin(), c.options.end());
      Process process(arguments, environment(folder, server.display()), folder.folder());
      run({"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(process.pid())},
          {"DISPLAY=" + server.display()}, folder.folder(), 30);
      // The transcript waits once the whole game has been played and recorded.
      if (std::string(c.name).find("transcript") != std::string::npos) {
        EXPECT_TRUE(waitFor([&] { return readFile(folder.path("rec.keys")) == game; }, 30));
      }
      sleepSeconds(0.5);
      process.signal(signal);
      const ProcessResult result = process.wait(30);
      EXPECT_EQ(result.status, 128 + signal) << result.err;
      if (c.says == nullptr) {
        EXPECT_EQ(result.err, "");
      } else {
        EXPECT_EQ(result.err.rfind(c.says, 0), 0u) << result.err;
        EXPECT_EQ(lines(result.err), 1) << result.err;
      }
    }
  }
}

// --resume names what is wrong with the last game's file, and exits with 1; it never plays a
// file that a link or another user put there.
TEST(WindowFaults, ResumeNamesWhatIsWrongWithTheLastGamesFile) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void(const TempFolder&)> setup;
    const char* says;  // a part of the one line
  };
  // Root reads any folder: as root, the unreadable folder is given to another user, who runs the
  // program.
  const bool root = ::geteuid() == 0;
  const std::string file = "state/conquest/last-game.keys";
  const auto state = [](const TempFolder& folder) {
    fs::create_directories(folder.path("state/conquest"));
    fs::permissions(folder.path("state/conquest"), fs::perms::owner_all);
  };
  const std::string game = readFile(CONQUEST_TEST_DATA "/opening.keys");
  const Case cases[] = {
      {"a loop of links",
       [&](const TempFolder& f) {
         state(f);
         fs::create_symlink("last-game.keys", f.path(file));
       },
       "last-game.keys' is a symbolic link, which is never followed"},
      {"a link to /dev/null",
       [&](const TempFolder& f) {
         state(f);
         fs::create_symlink("/dev/null", f.path(file));
       },
       "last-game.keys' is a symbolic link, which is never followed"},
      {"a link to a game",
       [&](const TempFolder& f) {
         state(f);
         writeFile(f.path("game.keys"), game);
         fs::create_symlink(f.path("game.keys"), f.path(file));
       },
       "is a symbolic link, which is never followed"},
      {"a FIFO",
       [&](const TempFolder& f) {
         state(f);
         ASSERT_EQ(::mkfifo(f.path(file).c_str(), 0600), 0);
       },
       "last-game.keys' is not a regular file"},
      {"a folder others may write",
       [&](const TempFolder& f) {
         state(f);
         writeFile(f.path(file), game);
         fs::permissions(f.path("state/conquest"), fs::perms::all);
       },
       "may be written by other users"},
      {"a folder that cannot be read",
       [&](const TempFolder& f) {
         state(f);
         writeFile(f.path(file), game);
         fs::permissions(f.path("state/conquest"), fs::perms::owner_write | fs::perms::owner_exec);
         if (root) {
           fs::permissions(f.folder(), fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
           ASSERT_EQ(::chown(f.path("state/conquest").c_str(), 65534, 65534), 0);
         }
       },
       "state/conquest': Permission denied"},
      {"a file in place of the folder",
       [&](const TempFolder& f) {
         fs::create_directories(f.path("state"));
         writeFile(f.path("state/conquest"), "");
       },
       "state/conquest' is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    c.setup(folder);
    std::vector<std::string> arguments{CONQUEST_BINARY, "--resume"};
    if (root && std::string(c.name) == "a folder that cannot be read") {
      if (findProgram("setpriv").empty()) continue;
      arguments.insert(arguments.begin(),
                       {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    const ProcessResult result = run(arguments, environment(folder, ":0"), folder.folder(), 30);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.err.rfind("conquest: there is no unfinished game to resume: ", 0), 0u)
        << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(lines(result.err), 1) << result.err;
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
