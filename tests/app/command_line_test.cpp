/*
 * Runs the built program through the shell and checks what its caller sees: the exit status, both
 * output streams and the files left behind. Each test gets a fresh folder from the fixture, and
 * run() deletes its own capture files before it returns, so files() can be compared with the known
 * inputs to show that nothing else was written. A table of refused calls expects status 2; the
 * other tests cover the last game's file, --replay, help, dumps and screenshots, which are read
 * back as pixels.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_output.hpp"

namespace conquest {
namespace {

namespace fs = std::filesystem;

using Result = test::ProgramResult;

using test::readFile;

// `from` must not be empty: an empty string is found at every position, so the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    // Steps over the inserted text, so a `to` that contains `from` is not replaced again without
    // end.
    at += to.size();
  }
  return text;
}

// Counts newline characters, so a last line without one is left out: "a\nb" gives 1. An expected
// count of 1 therefore also asks for a line end.
int countLines(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n';
  return lines;
}

// Runs the built program in a scratch folder of its own. In the arguments, {dir} stands for the
// folder; it holds good.keys (seed 0, fast game, stops at the tally screen), empty.keys and
// bad.keys (a tab at byte 3).
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes running at the same time apart. Parameterized tests have
    // a slash in their names, which would otherwise become nested folders: suite Table/RefusedCall
    // turns into Table_RefusedCall.
    dir = fs::temp_directory_path() /
          ("conquest-cli-" + std::to_string(::getpid()) + "-" +
           replaceAll(std::string(test->test_suite_name()) + "-" + test->name(), "/", "_"));
    // A folder left by an earlier process with the same id would add names to files().
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each stream is a temporary, closed at the end of its statement, so the contents are on disk
    // before the program is started.
    std::ofstream(dir / "good.keys", std::ios::binary) << "0\nF";
    std::ofstream(dir / "empty.keys", std::ios::binary) << "";
    // Counted from 1, the bytes are '0', the newline and then the tab, hence the "byte 3" that the
    // refusal has to mention.
    std::ofstream(dir / "bad.keys", std::ios::binary) << "0\n\tF";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Starts in the scratch folder, so relative names in the arguments land there. The arguments
  // reach the shell unquoted: it splits them at blanks, and a '' in them becomes an empty
  // argument. By default the input is at its end at once, so a program that reads it cannot wait
  // for a terminal.
  Result run(const std::string& arguments, const std::string& input = "/dev/null") const {
    const std::string command = "cd '" + dir.string() + "' && '" CONQUEST_BINARY "' " +
                                replaceAll(arguments, "{dir}", dir.string()) + " < '" +
                                replaceAll(input, "{dir}", dir.string()) + "' > '" +
                                (dir / "..stdout").string() + "' 2> '" +
                                (dir / "..stderr").string() + "'";
    const int raw = std::system(command.c_str());
    Result result;
    // -1 marks a shell that did not exit normally, a value that no test here expects.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readFile(dir / "..stdout");
    result.err = readFile(dir / "..stderr");
    // Both captures lie in the folder that files() lists, so they have to go before a test
    // compares the names.
    fs::remove(dir / "..stdout");
    fs::remove(dir / "..stderr");
    return result;
  }

  // Lists the top level only: a subfolder shows up by its name, its contents do not.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
  }

  // Has to match what SetUp writes; a file added there but not here fails every comparison with
  // files().
  const std::set<std::string> inputs{"good.keys", "empty.keys", "bad.keys"};
  fs::path dir;
};

struct BadCall {
  std::string arguments;
  std::string mentions;  // a part of the message; empty: any
  // GoogleTest finds this by its name and prints the call in its messages instead of the raw bytes
  // of the struct.
  friend void PrintTo(const BadCall& call, std::ostream* out) { *out << call.arguments; }
};

class RefusedCall : public CommandLine, public ::testing::WithParamInterface<BadCall> {};

// An empty `mentions` is found at position 0, so such a row checks everything but the wording.
TEST_P(RefusedCall, OneLineOnStandardErrorStatusTwoAndNoFileLeft) {
  const Result result = run(GetParam().arguments);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(countLines(result.err), 1) << result.err;
  // Searching backwards from position 0 can only match at the start, which makes this a test for a
  // prefix.
  EXPECT_EQ(result.err.rfind("conquest: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find(GetParam().mentions), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(files(), inputs);  // no game was run, no output and no temporary file written
}

// Each row is a test with its own folder. Several rows pair a usable output with one faulty
// option, such as --dump out.json with --screenshot none/s.png; files() then shows that the good
// output was not written either, so the whole call is checked before anything is created.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCall,
    ::testing::Values(
        BadCall{"--bogus", "--bogus"}, BadCall{"--headless extra", "extra"},
        BadCall{"--headless --dump", "--dump"}, BadCall{"--headless --keys", "--keys"},
        BadCall{"--headless --dump a.json --dump b.json", "--dump"},
        BadCall{"--headless --keys good.keys --dump out.json --max-cycles 0", "--max-cycles"},
        BadCall{"--headless --keys good.keys --dump out.json --max-cycles -1", "--max-cycles"},
        BadCall{"--headless --keys good.keys --dump out.json --max-cycles 1.5", "'1.5'"},
        BadCall{"--headless --keys good.keys --dump out.json --max-cycles abc", "'abc'"},
        BadCall{"--headless --keys good.keys --dump out.json --max-cycles +5", "'+5'"},
        BadCall{"--headless --keys good.keys --dump out.json --max-cycles 1e3", "'1e3'"},
        BadCall{"--headless --keys good.keys --dump out.json --max-cycles 99999999999", "'9"},
        BadCall{"--headless --keys good.keys --dump out.json --max-cycles ''", "--max-cycles"},
        BadCall{"--headless --keys missing.keys --dump out.json", "missing.keys"},
        BadCall{"--headless --keys {dir} --dump out.json", "directory"},
        BadCall{"--headless --keys bad.keys --dump out.json", "byte 3"},
        BadCall{"--headless --keys good.keys --dump none/out.json", "none/out.json"},
        BadCall{"--headless --keys good.keys --dump ''", "empty"},
        BadCall{"--headless --keys good.keys --screenshot {dir}", "directory"},
        BadCall{"--headless --keys good.keys --dump out.json --screenshot none/s.png", "s.png"},
        BadCall{"--headless --keys good.keys --dump - --screenshot -", "standard output"},
        BadCall{"--headless --scale 2", "--scale"},
        BadCall{"--headless --fullscreen", "--fullscreen"},
        BadCall{"--headless --aspect square", "--aspect"},
        BadCall{"--headless --record rec.keys", "--record"}, BadCall{"--aspect 16:9", "'16:9'"},
        BadCall{"--scale 0", "--scale"}, BadCall{"--scale x", "--scale"},
        BadCall{"--headless --resume", "--resume"}, BadCall{"--resume --keys good.keys", "--keys"},
        BadCall{"--scale 17", "above 16"}, BadCall{"--scale 99999", "above 16"},
        BadCall{"--dump out.json", "--headless"}, BadCall{"--screenshot s.png", "--headless"},
        BadCall{"--max-cycles 3", "--headless"},
        // Without --headless the files are checked before a window opens.
        BadCall{"--keys bad.keys", ""}, BadCall{"--record none/rec.keys", ""},
        BadCall{"--keys good.keys --record -", "'-' is not a file"},
        // The replay viewer takes a key script, the window's options and a record of its own.
        BadCall{"--headless --replay good.keys", "--replay"},
        BadCall{"--replay good.keys --keys good.keys", "--keys"},
        BadCall{"--replay --resume", "--resume"},
        BadCall{"--replay good.keys --classic", "--classic"}, BadCall{"--replay ''", "empty"},
        BadCall{"--replay=", "empty"}, BadCall{"--replay -", "'-' is not a file"},
        BadCall{"--replay good.keys --record good.keys", "the same file"},
        BadCall{"--replay bad.keys", ""}, BadCall{"--replay missing.keys", ""},
        BadCall{"--replay {dir}", ""},
        // A flag takes no value.
        BadCall{"--headless=2 --keys good.keys", "--headless=2"},
        BadCall{"--headless=no --keys good.keys", "--headless=no"},
        BadCall{"--headless=true --keys good.keys", "--headless=true"},
        BadCall{"--headless --fullscreen=false", "--fullscreen=false"},
        BadCall{"--fullscreen=false", "--fullscreen=false"}, BadCall{"--help=x", "--help=x"},
        BadCall{"--version=1", "--version=1"}));

// The file that keeps the last game is written key by key, by one window at a time: no record
// or transcript may be it, whatever name it goes by, and the game kept there stays whole.
TEST_F(CommandLine, NoOutputCanBeTheLastGamesFile) {
  fs::create_directories(dir / "state" / "conquest");
  // Differs from good.keys by its last two characters, so a copy of that script written over it
  // would be noticed.
  std::ofstream(dir / "state" / "conquest" / "last-game.keys", std::ios::binary) << "0\nF 1";
  // The relative target is resolved from the folder the link is in, not from the working directory
  // of the test.
  fs::create_symlink("state/conquest/last-game.keys", dir / "link.keys");
  ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  // The calls name one file by its full path, by a path with dots and through a link, with and
  // without --resume, so comparing the names as text would not be enough to refuse them all.
  for (const char* call : {
           "--keys good.keys --transcript {dir}/state/conquest/last-game.keys",
           "--record {dir}/state/conquest/last-game.keys",
           "--keys good.keys --record ./state/../state/conquest/last-game.keys",
           "--record link.keys",
           "--resume --record {dir}/state/conquest/last-game.keys",
           "--resume --record link.keys --classic",
       }) {
    SCOPED_TRACE(call);
    const Result result = run(call);
    // GTEST_SKIP returns from the test at once, so the variable is unset before it; otherwise
    // later tests in this process would pass it on to the program.
    if (result.err.find("has no window") != std::string::npos) {
      ::unsetenv("XDG_STATE_HOME");
      GTEST_SKIP() << "a build without the window keeps no last game";
    }
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("is the file that keeps the last game for --resume"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(countLines(result.err), 1) << result.err;
    // Read again after every call, so that a change is reported with the call that made it.
    EXPECT_EQ(readFile(dir / "state" / "conquest" / "last-game.keys"), "0\nF 1");
  }
  ::unsetenv("XDG_STATE_HOME");
  fs::remove_all(dir / "state");
}

// With no file, --replay shows the last game; when there is none, it says so and fails at run time.
TEST_F(CommandLine, ReplayWithoutALastGameSaysSoAndExitsWithOne) {
  ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  // The first pass has no state folder at all, the second an empty last-game.keys; both have to
  // count as no game.
  for (const bool emptyFile : {false, true}) {
    if (emptyFile) {
      fs::create_directories(dir / "state" / "conquest");
      std::ofstream(dir / "state" / "conquest" / "last-game.keys");
    }
    const Result result = run("--replay");
    // Leaves the loop rather than the test, so that the clean-up below still runs.
    if (result.err.find("has no window") != std::string::npos) break;
    EXPECT_EQ(result.status, 1);
    // The check stops at the open bracket, which leaves the detail after it free to differ between
    // the two passes.
    EXPECT_EQ(result.err.rfind("conquest: there is no game to replay (", 0), 0u) << result.err;
    EXPECT_EQ(countLines(result.err), 1) << result.err;
  }
  ::unsetenv("XDG_STATE_HOME");
  fs::remove_all(dir / "state");
}

TEST_F(CommandLine, VersionAndHelpExitZero) {
  const Result version = run("--version");
  EXPECT_EQ(version.status, 0);
  // Only the prefix is fixed, so a new version number does not break the test.
  EXPECT_EQ(version.out.rfind("conquest ", 0), 0u) << version.out;
  EXPECT_EQ(version.err, "");
  const Result help = run("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--headless", "--keys", "--dump", "--screenshot", "--max-cycles",
                             "--aspect", "--scale", "--fullscreen", "--record", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(files(), inputs);
}

// The first run is the reference. The others give the same script on standard input, without
// --keys or as "-", or join the values with "=", and have to produce the same dump byte for byte.
TEST_F(CommandLine, TheDumpGoesToStandardOutputAndTheKeysMayComeFromStandardInput) {
  const Result fromFile = run("--headless --keys good.keys --dump -");
  EXPECT_EQ(fromFile.status, 0);
  EXPECT_EQ(fromFile.err, "");
  const auto dump = nlohmann::json::parse(fromFile.out);
  // The script running out while the game waits for a key is a normal end: the status above is
  // still 0.
  EXPECT_EQ(dump["ended"], "keysExhausted");
  // Rows count from 0 here, so index 23 is screen row 24. The notice is 25 characters long, and
  // the rest of the row is not checked.
  EXPECT_EQ(dump["rows"][23].get<std::string>().substr(0, 25), "PRESS ANY KEY TO CONTINUE");

  EXPECT_EQ(run("--headless --dump -", "{dir}/good.keys").out, fromFile.out);
  EXPECT_EQ(run("--headless --keys - --dump -", "{dir}/good.keys").out, fromFile.out);
  EXPECT_EQ(run("--headless --keys=good.keys --dump=-").out, fromFile.out);
  EXPECT_EQ(files(), inputs);
}

TEST_F(CommandLine, ARunWithoutOutputsWritesNothing) {
  // A limit of 1 is accepted, while the table of refused calls has 0 turned down.
  const Result result = run("--headless --keys good.keys --max-cycles 1");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(files(), inputs);
}

// A decoded picture, three bytes a pixel, row after row without padding. The width and height stay
// 0 when the file could not be opened as a PNG.
struct Png {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> rgb;
  // Looks at the red byte only, which is enough for a grey picture, and assumes 640 pixels a row:
  // pixel (0, 1) is at byte 1920. Callers assert the width first.
  bool white(int x, int y) const { return rgb[static_cast<std::size_t>(3 * (y * 640 + x))] == 255; }
  // Both `top` and `bottom` are included, so one text row is a span of 14 lines, such as 308 to
  // 321.
  bool anyWhite(int top, int bottom) const {
    for (int y = top; y <= bottom; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (white(x, y)) return true;
      }
    }
    return false;
  }
};

Png readPng(const fs::path& path) {
  Png png;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return png;
  // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format: 640 x 350 x 3
  // makes 672000 bytes.
  image.format = PNG_FORMAT_RGB;
  png.width = image.width;
  png.height = image.height;
  png.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks libpng for tightly packed rows, as white() expects. After a failed read
  // the pixels are dropped, so a check of the size notices it.
  if (png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr) == 0) png.rgb.clear();
  return png;
}

TEST_F(CommandLine, TheScreenshotIsA640By350PictureOfBlackAndWhite) {
  // The old text is no PNG, so the picture can only be read below if the program replaced it.
  std::ofstream(dir / "shot.png") << "an older file, replaced whole";
  const Result result = run("--headless --keys good.keys --screenshot shot.png --dump out.json");
  ASSERT_EQ(result.status, 0) << result.err;
  std::set<std::string> expected = inputs;
  expected.insert({"shot.png", "out.json"});
  EXPECT_EQ(files(), expected);  // no temporary file is left beside them

  const Png png = readPng(dir / "shot.png");
  ASSERT_EQ(png.width, 640u);
  ASSERT_EQ(png.height, 350u);
  ASSERT_EQ(png.rgb.size(), 640u * 350u * 3u);
  for (std::size_t i = 0; i < png.rgb.size(); ++i) {
    ASSERT_TRUE(png.rgb[i] == 0 || png.rgb[i] == 255) << i;
    // i - i % 3 is the red byte of the same pixel: byte 5 is compared with byte 3.
    ASSERT_EQ(png.rgb[i], png.rgb[i - i % 3]) << i;  // grey: black or white only
  }
  EXPECT_TRUE(png.anyWhite(308, 321));  // the tally line on row 23
  EXPECT_TRUE(png.anyWhite(322, 335));  // the notice on row 24
  // Row 25, the last one, stays blank.
  EXPECT_FALSE(png.anyWhite(336, 349));

  // The same keys give the same picture and the same dump.
  const std::string firstPng = readFile(dir / "shot.png");
  // Both files are kept in memory because the second run writes to the same names.
  const std::string firstDump = readFile(dir / "out.json");
  ASSERT_EQ(run("--headless --keys good.keys --screenshot shot.png --dump out.json").status, 0);
  EXPECT_EQ(readFile(dir / "shot.png"), firstPng);
  EXPECT_EQ(readFile(dir / "out.json"), firstDump);
}

TEST_F(CommandLine, TheStartUpTextScreenIsPicturedWithTheTextFont) {
  // With no keys at all the run ends at the first question, still in text mode.
  ASSERT_EQ(run("--headless --keys empty.keys --screenshot shot.png --dump out.json").status, 0);
  EXPECT_EQ(nlohmann::json::parse(readFile(dir / "out.json"))["display"], "text");
  const Png png = readPng(dir / "shot.png");
  // Has to stop the test here: after a failed open there are no pixels, and anyWhite would read
  // outside the buffer.
  ASSERT_EQ(png.width, 640u);
  EXPECT_TRUE(png.anyWhite(14, 27));  // "Random Number Seed? " on row 2
  EXPECT_FALSE(png.anyWhite(28, 349));
}

}  // namespace
}  // namespace conquest
