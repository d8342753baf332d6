/*
 * Runs the built program through a shell and checks what its advice and seed rating options print
 * and which status they end with. runProgram turns a line of arguments into an exit status and the
 * texts of both output streams; the tests then parse the one line of JSON or match the one line of
 * error. Key scripts last for a single call, so each run that needs them passes them again.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/program_output.hpp"

namespace conquest {
namespace {

namespace fs = std::filesystem;

using Result = test::ProgramResult;

// Runs the built program with these arguments (a shell's words) in a scratch folder holding the
// key scripts `scripts` (name, text).
Result runProgram(const std::string& arguments,
                  const std::vector<std::pair<std::string, std::string>>& scripts = {}) {
  // The process id keeps test processes running side by side apart. Calls within one process share
  // the path, so they must follow one another.
  const fs::path dir =
      fs::temp_directory_path() / ("conquest-advice-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Binary mode writes bytes such as \x01 unchanged. The unnamed stream closes at the end of its
  // statement, so the text is on disk before the program starts.
  for (const auto& [name, text] : scripts) std::ofstream(dir / name, std::ios::binary) << text;
  // The arguments stay unquoted so that the shell splits them and '' arrives as an empty argument.
  const std::string command = "cd '" + dir.string() + "' && '" CONQUEST_BINARY "' " + arguments +
                              " < /dev/null > out 2> err";
  // std::system returns a wait status, not the exit code; an abnormal end becomes -1, which no
  // test expects.
  const int raw = std::system(command.c_str());
  Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::readFile(dir / "out"),
                test::readFile(dir / "err")};
  fs::remove_all(dir);
  return result;
}

void expectChance(const nlohmann::json& figures, int playouts) {
  EXPECT_EQ(figures.at("playouts").get<int>(), playouts);
  const double chance = figures.at("chance").get<double>();
  EXPECT_LE(figures.at("low").get<double>(), chance);
  EXPECT_GE(figures.at("high").get<double>(), chance);
  EXPECT_GE(chance, 0);
  EXPECT_LE(chance, 1);
}

TEST(AdviceCommand, AdvisesAtTheQuestionTheScriptStopsAt) {
  // The first turn played and passed: the second turn's placement.
  const Result result =
      runProgram("--advise first.keys --playouts 60", {{"first.keys", "0\nF 30,4\nP"}});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  ASSERT_EQ(result.out.back(), '\n');
  // The first newline is also the last character, so the output is exactly one line.
  EXPECT_EQ(result.out.find('\n'), result.out.size() - 1);
  const nlohmann::json advice = nlohmann::json::parse(result.out);
  EXPECT_EQ(advice.at("question"), "placement");
  EXPECT_EQ(advice.at("cycle"), 2);
  const nlohmann::json& candidates = advice.at("candidates");
  ASSERT_GE(candidates.size(), 2u);
  EXPECT_TRUE(candidates[0].at("policy").get<bool>());
  for (const nlohmann::json& candidate : candidates) {
    // Each answer must place 4 armies in one go and end its line.
    EXPECT_NE(candidate.at("answer").get<std::string>().find(",4\n"), std::string::npos);
    expectChance(candidate, 60);
  }
  // The same command gives the same figures.
  EXPECT_EQ(runProgram("--advise first.keys --playouts 60", {{"first.keys", "0\nF 30,4\nP"}}).out,
            result.out);
}

TEST(AdviceCommand, RatesASeedsOpening) {
  const Result result = runProgram("--rate-seed 7 --playouts 200");
  ASSERT_EQ(result.status, 0) << result.err;
  const nlohmann::json rating = nlohmann::json::parse(result.out);
  EXPECT_EQ(rating.at("seed"), 7);
  expectChance(rating, 200);
  EXPECT_EQ(runProgram("--rate-seed 7 --playouts 200").out, result.out);
  // The value starts with a dash, yet must be read as a seed and not as another option.
  EXPECT_EQ(runProgram("--rate-seed -3 --playouts 10").status, 0);
}

TEST(AdviceCommand, RefusesBadInputInOneLine) {
  // Two scripts stop before the first question of a turn; the third holds a control byte.
  const std::vector<std::pair<std::string, std::string>> scripts = {
      {"seed.keys", "7\n"}, {"bad.keys", "7\n\x01"}, {"tally.keys", "7\nF"}};
  for (const char* arguments :
       {"--advise", "--advise ''", "--advise missing.keys", "--advise bad.keys",
        "--advise seed.keys", "--advise tally.keys", "--rate-seed", "--rate-seed x",
        "--rate-seed 1.5", "--rate-seed 12345678901", "--rate-seed 7 --playouts 0",
        "--rate-seed 7 --playouts 1000001", "--playouts 5", "--advise seed.keys --rate-seed 3",
        "--rate-seed 3 --headless", "--odds 3 3 --rate-seed 3"}) {
    SCOPED_TRACE(arguments);
    const Result result = runProgram(arguments, scripts);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(result.err.rfind("conquest: ", 0), 0u) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  }
  // A whole number beyond the seeds rated is told the range, not that it is no whole number.
  EXPECT_EQ(runProgram("--rate-seed 12345678901").err,
            "conquest: --rate-seed: '12345678901' is not a whole number from -2147483647 to "
            "2147483647\n");
}

}  // namespace
}  // namespace conquest
