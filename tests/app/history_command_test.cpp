/*
 * Checks the options that list, summarise and prune the history of played games, by running the
 * built program against a state folder of the test's own. The fixture makes that folder afresh for
 * each test, keep writes the history file into it, and run starts the program there and collects
 * its status and output. The folder outlives the single run, so a test can prune with one command
 * and see the effect with the next.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "history/game_entry.hpp"
#include "support/program_output.hpp"

namespace conquest {
namespace {

namespace fs = std::filesystem;

using Result = test::ProgramResult;

// The built program with these arguments (a shell's words), its state folder in a scratch
// folder that holds `history` as its history file.
class HistoryCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder left by an earlier process with the same id would bring its history along, so it is
    // removed first.
    dir = fs::temp_directory_path() / ("conquest-history-cmd-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "state" / "conquest");
    // Sets the mode to owner only, whatever the umask gave.
    fs::permissions(dir / "state" / "conquest", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Replaces the whole file; the stream closes with the statement, so the next run reads the full
  // text.
  void keep(const std::string& history) {
    std::ofstream(dir / "state" / "conquest" / "history.jsonl") << history;
  }
  // XDG_STATE_HOME is set for this one command, which keeps the user's real history out of the
  // test. The files out and err lie beside the state folder and are overwritten by each run.
  Result run(const std::string& arguments) {
    const std::string command = "cd '" + dir.string() + "' && XDG_STATE_HOME='" +
                                (dir / "state").string() + "' '" CONQUEST_BINARY "' " + arguments +
                                " < /dev/null > out 2> err";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::readFile(dir / "out"),
            test::readFile(dir / "err")};
  }
  fs::path dir;
};

// The id must be a single digit, as it completes the day: "3" gives 2027-01-03T10:00:00Z. Later
// ids are thus later games.
GameEntry game(const std::string& id, std::optional<Side> winner, int cycles) {
  GameEntry entry;
  entry.id = id;
  entry.start = "2027-01-0" + id + "T10:00:00Z";
  entry.end = entry.start;
  entry.seed = 3;
  entry.winner = winner;
  entry.cycles = cycles;
  entry.keys = "3\nF";
  return entry;
}

TEST_F(HistoryCommandTest, PrintsTheHistoryAndItsStatistics) {
  // With no history file yet, both commands succeed: an empty list and a count of 0 games.
  const Result none = run("--history");
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(nlohmann::json::parse(run("--stats").out)["games"], 0);

  const std::string history = formatHistory(
      {game("1", Side::human, 12), game("2", Side::sovietBlock, 30), game("3", Side::human, 9)});
  keep(history + "{damaged\n");
  const Result listed = run("--history");
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out, history);
  EXPECT_NE(listed.err.find("line 4: skipped"), std::string::npos) << listed.err;
  const Result stats = run("--stats");
  EXPECT_EQ(stats.status, 0);
  const nlohmann::json json = nlohmann::json::parse(stats.out);
  EXPECT_EQ(json["games"], 3);
  EXPECT_EQ(json["won"], 2);
  EXPECT_EQ(json["lost"]["sovietBlock"], 1);
  EXPECT_EQ(json["fewestCyclesToWin"], 9);
  // Only won games count here: 12 and 9 cycles give (9 + 12) / 2 = 10.5, while the lost game's 30
  // plays no part.
  EXPECT_EQ(json["medianCyclesToWin"], 10.5);
  // The loss of game 2 ends the first streak, so only game 3 counts.
  EXPECT_EQ(json["currentStreak"], 1);
  // All three entries share seed 3.
  EXPECT_EQ(json["bySeed"].size(), 1u);

  const Result pruned = run("--prune-history 1");
  EXPECT_EQ(pruned.status, 0) << pruned.err;
  // Keeping 1 of 3 games removes 2; the damaged line is not counted as a game. The newest game is
  // the one that stays.
  EXPECT_NE(pruned.out.find("removed 2 games"), std::string::npos) << pruned.out;
  EXPECT_EQ(run("--history").out, formatEntry(game("3", Side::human, 9)) + "\n");
}

// Every mistake is one line and status 2, and nothing is read or changed.
TEST_F(HistoryCommandTest, RefusesBadInputInOneLine) {
  const std::string history = formatHistory({game("1", Side::human, 12)});
  keep(history);
  // The cases are clashing options, missing or surplus values, and numbers that are negative,
  // fractional, empty or too large. A game number of 0 is refused too, although --prune-history
  // accepts 0.
  for (const char* arguments : {"--history --stats",
                                "--history --headless",
                                "--stats --keys x",
                                "--history=yes",
                                "--prune-history",
                                "--prune-history -1",
                                "--prune-history 2.5",
                                "--prune-history x",
                                "--prune-history 1 --history",
                                "--stats extra",
                                "--odds 1 1 --history",
                                "--replay-game 0",
                                "--replay-game x",
                                "--replay-game 1 --keys k",
                                "--replay-game 1 --replay",
                                "--replay-game 1 --classic",
                                "--replay-game 1 --resume",
                                "--headless --replay-game 1",
                                "--stats=1",
                                "--prune-history 99999999999",
                                "--replay-game 99999999999",
                                "--prune-history ''"}) {
    SCOPED_TRACE(arguments);
    const Result result = run(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("conquest: ", 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  // The refused prune commands must have left the file as it was.
  EXPECT_EQ(run("--history").out, history);
}

// A history that cannot be read safely is a failure at run time: one line, status 1.
TEST_F(HistoryCommandTest, AHistoryThatCannotBeReadIsStatusOne) {
  // The link's target is never created. A plain missing file would count as an empty history with
  // status 0; the link itself is what makes the commands fail.
  fs::create_symlink(dir / "elsewhere", dir / "state" / "conquest" / "history.jsonl");
  for (const char* arguments : {"--history", "--stats", "--prune-history 0"}) {
    SCOPED_TRACE(arguments);
    const Result result = run(arguments);
    EXPECT_EQ(result.status, 1);
    // Not even --stats may print figures here, since zeros would look like an empty history.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("symbolic link"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

}  // namespace
}  // namespace conquest
