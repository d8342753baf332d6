/*
 * Runs the built program through the shell on awkward output files, then judges its exit status,
 * its standard error and what it left on disk. The case table is read before the tests start, and
 * each case becomes one test in a scratch folder of its own. Setup, command and check run there in
 * that order in separate shells, so only the files carry state from one to the next.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_output.hpp"

namespace conquest {
namespace {

namespace fs = std::filesystem;

using test::readFile;

int countLines(const std::string& text) {
  int lines = 0;
  // Counts line ends, so an unfinished last line does not count: "a\nb" gives 1.
  for (const char c : text) lines += c == '\n';
  return lines;
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

// One odd use of the program's files, from tests/data/hostile_files.cases (which says what each
// field means), run by the shell in a scratch folder that holds good.keys.
struct FileCase {
  std::string name;
  std::string needs;
  std::string setup;
  std::string command;
  int status = 0;
  std::string says;  // a part of the one line on standard error; empty: nothing is printed
  std::string check = "true";
  friend void PrintTo(const FileCase& c, std::ostream* out) { *out << c.command; }
};

std::vector<FileCase> loadCases() {
  std::ifstream in(CONQUEST_TEST_DATA "/hostile_files.cases");
  std::vector<FileCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Only the first blank splits: "setup ln -s a b" gives the key "setup" and the value "ln -s a
    // b". A key alone has no blank, and npos + 1 would wrap to 0 and make the whole line its
    // value.
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "case") {
      cases.push_back(FileCase{value, "", "", "", 0, "", "true"});
    } else if (cases.empty()) {
      ADD_FAILURE() << "hostile_files.cases: '" << line << "' before the first case";
    } else if (key == "needs") {
      cases.back().needs = value;
    } else if (key == "setup") {
      cases.back().setup = value;
    } else if (key == "command") {
      cases.back().command = value;
    } else if (key == "status") {
      cases.back().status = std::stoi(value);
    } else if (key == "says") {
      cases.back().says = value;
    } else if (key == "check") {
      cases.back().check = value;
    } else {
      ADD_FAILURE() << "hostile_files.cases: unknown key in '" << line << "'";
    }
  }
  return cases;
}

class OutputFile : public ::testing::TestWithParam<FileCase> {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->name());
    // A table test's name holds a slash, which would make the folder two levels deep.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir = fs::temp_directory_path() / ("conquest-files-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "good.keys", std::ios::binary) << "0\nF";
  }
  void TearDown() override {
    // A script may have taken permissions away, and remove_all cannot empty a folder it may not
    // write or search.
    std::system(("chmod -R u+rwx '" + dir.string() + "' 2>/dev/null").c_str());
    fs::remove_all(dir);
  }

  // Runs a shell script in the folder; returns its exit status, standard error in `err`.
  int shell(const std::string& script, std::string& err) const {
    // Beside the folder, not in it, so scripts that list the folder never meet it.
    const fs::path errFile = dir.parent_path() / (dir.filename().string() + ".stderr");
    // The exports let a nested sh -c see $C. The leading true keeps the braces valid, with status
    // 0, when the script is empty, and the newline ends the script's last command before the
    // closing brace.
    const std::string command =
        "cd '" + dir.string() +
        "' && export C='" CONQUEST_BINARY
        "' && export RUN=\"$C --headless --keys good.keys\" && "
        "dumped() { grep -q '\"ended\": \"keysExhausted\"' \"$1\"; } && { true; " +
        script + "\n} 2> '" + errFile.string() + "'";
    const int raw = std::system(command.c_str());
    err = readFile(errFile);
    fs::remove(errFile);
    // A shell ended by a signal gives -1, which no exit status equals.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  fs::path dir;
};

// Traces a real command, since strace may be installed yet not allowed to trace.
const bool haveStrace = std::system("strace -o /dev/null true >/dev/null 2>&1") == 0;

TEST_P(OutputFile, GivesTheSoundResult) {
  const FileCase& c = GetParam();
  if (c.needs.find("strace") != std::string::npos && !haveStrace) GTEST_SKIP() << "needs strace";
  if (c.needs.find("root") != std::string::npos && ::geteuid() != 0) GTEST_SKIP() << "needs root";
  if (c.needs.find("window") != std::string::npos && !CONQUEST_TEST_WINDOW) {
    GTEST_SKIP() << "needs a build with the window";
  }
  if (c.needs.find("unsanitized") != std::string::npos && sanitized()) {
    GTEST_SKIP() << "a sanitizer makes writes and memory of its own";
  }
  std::string err;
  // A failed setup ends the test here, so the command is never judged in a half-made folder.
  ASSERT_EQ(shell(c.setup, err), 0) << err;
  const int status = shell(c.command, err);
  EXPECT_EQ(status, c.status) << err;
  if (c.says.empty()) {
    EXPECT_EQ(err, "");
  } else {
    EXPECT_EQ(countLines(err), 1) << err;
    // Searching backwards from position 0 matches at the very start only.
    EXPECT_EQ(err.rfind("conquest: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  std::string checkErr;
  EXPECT_EQ(shell(c.check, checkErr), 0) << c.check << "\n" << checkErr;
  // No temporary file is ever left behind.
  EXPECT_EQ(shell("! find . -name '.conquest-*' | grep -q .", checkErr), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, OutputFile, ::testing::ValuesIn(loadCases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return info.param.name;
                         });

// As root, /dev/stdout written as a file would replace the machine's link. The run here sees a
// scratch /dev of its own, bound over /dev in a private mount namespace.
TEST_F(OutputFile, DevStdoutIsWrittenThroughNeverReplaced) {
  std::string err;
  if (::geteuid() != 0 || shell("unshare -m true", err) != 0) {
    GTEST_SKIP() << "no private mount namespace can be made here";
  }
  ASSERT_EQ(shell("mkdir dev && ln -s /proc/self/fd/1 dev/stdout", err), 0) << err;
  // The inner shell expands $C. Its standard output is out.json, so the dump must arrive there
  // through the link. Private propagation keeps the bind mount from reaching the machine's own
  // /dev.
  const int status = shell(
      "unshare -m --propagation private sh -c 'mount --bind dev /dev && "
      "$C --headless --keys good.keys --dump /dev/stdout > out.json'",
      err);
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(err, "");
  // The link must still be a link, with nothing new beside it.
  EXPECT_EQ(shell("test -L dev/stdout && test $(ls -A dev) = stdout && dumped out.json", err), 0);
}

}  // namespace
}  // namespace conquest
