/*
 * Checks the program's --odds mode from outside, by running the built binary through a shell. Each
 * test passes its arguments to runProgram and judges the exit status and the text captured from
 * both output streams. Accepted counts must give status 0 and one JSON object; refused arguments
 * must give status 2, an empty standard output and one line of error.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/program_output.hpp"

namespace conquest {
namespace {

namespace fs = std::filesystem;

using Result = test::ProgramResult;

using test::readFile;

// Runs the built program with these arguments (a shell's words) in a scratch folder.
Result runProgram(const std::string& arguments) {
  // The process id keeps test processes running at the same time out of each other's folder. Calls
  // within one process share the name, so each must finish before the next starts.
  const fs::path dir = fs::temp_directory_path() / ("conquest-odds-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The arguments stay unquoted so that the shell splits them, and '' reaches the program as an
  // empty argument.
  const std::string command = "cd '" + dir.string() + "' && '" CONQUEST_BINARY "' " + arguments +
                              " < /dev/null > out 2> err";
  const int raw = std::system(command.c_str());
  // A shell that could not be started or did not exit normally gives -1, a status no test expects.
  // Both files must be read before the folder is removed.
  Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir / "out"),
                readFile(dir / "err")};
  fs::remove_all(dir);
  return result;
}

TEST(OddsCommand, PrintsOneJsonObjectRoundedTo10Places) {
  const Result result = runProgram("--odds 9 4");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            "{\"attackers\": 9, \"defenders\": 4, \"win\": 0.8084039929, \"attackersLeftIfWon\": "
            "4.7856519616, \"defendersLeftIfLost\": 1.7475019488}\n");
}

// The edges: a certain outcome, and averages of outcomes as rare as 1e-570.
TEST(OddsCommand, EdgeCountsGiveNumbersForEveryField) {
  // An even fight of one against one is won by 15 of the 36 rolls, as ties go to the defender:
  // 0.4166666667.
  for (const auto& [arguments, win, won, lost] : {std::tuple{"--odds 1 1", 0.4166666667, 1.0, 1.0},
                                                  {"--odds 1 1500", 0.0, 1.0, 1499.2857142857},
                                                  {"--odds 1500 1", 1.0, 1498.6, 1.0}}) {
    SCOPED_TRACE(arguments);
    const Result result = runProgram(arguments);
    // Stops here on failure, since parsing an empty output would throw.
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json odds = nlohmann::json::parse(result.out);
    EXPECT_EQ(odds.size(), 5u);
    // Exact comparison works because the printed decimal and the literal here read as the same
    // double.
    EXPECT_EQ(odds.at("win").get<double>(), win);
    EXPECT_EQ(odds.at("attackersLeftIfWon").get<double>(), won);
    EXPECT_EQ(odds.at("defendersLeftIfLost").get<double>(), lost);
  }
}

class RefusedOdds : public testing::TestWithParam<const char*> {};

TEST_P(RefusedOdds, OneLineOnStandardErrorAndStatusTwo) {
  const Result result = runProgram(GetParam());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("conquest: ", 0), 0u) << result.err;
  // The first newline must be the last character. Empty text would pass this line, as size() - 1
  // wraps round to npos; the prefix check above rejects it.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

// 1501 lies just past the 1500 accepted above, on either side.
INSTANTIATE_TEST_SUITE_P(Table, RefusedOdds,
                         testing::Values("--odds", "--odds 9", "--odds 9 4 5", "--odds 0 4",
                                         "--odds 4 0", "--odds 1501 4", "--odds 4 1501",
                                         "--odds 2.5 4", "--odds x 4", "--odds 4 -1", "--odds +4 4",
                                         "--odds 1e3 4", "--odds '' 4", "--odds 99999999999 4",
                                         "--odds 9 4 --odds 3 3", "--odds 9 4 --headless",
                                         "--headless --odds 9 4", "--odds 9 4 --keys good.keys",
                                         "--odds 9 4 --classic", "--odds 9 4 --dump -"));

}  // namespace
}  // namespace conquest
