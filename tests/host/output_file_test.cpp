#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace conquest {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int countLines(const std::string& text) {
  int lines = 0;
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

// One odd use of the program's files, run by the shell in a scratch folder that holds good.keys
// (seed 0, fast game, stops at the tally screen). `$C` stands for the program. After the run,
// `check` (a shell condition, run in the folder) must hold.
struct FileCase {
  std::string name;
  std::string setup;
  std::string command;
  int status;
  std::string mentions;  // a part of the one line on standard error; empty: nothing is printed
  std::string check;
  bool needs = true;  // whether the case can run here
  friend void PrintTo(const FileCase& c, std::ostream* out) { *out << c.command; }
};

class OutputFile : public ::testing::TestWithParam<FileCase> {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->name());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir = fs::temp_directory_path() / ("conquest-files-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "good.keys", std::ios::binary) << "0\nF";
  }
  void TearDown() override {
    std::system(("chmod -R u+rwx '" + dir.string() + "' 2>/dev/null").c_str());
    fs::remove_all(dir);
  }

  // Runs a shell script in the folder; returns its exit status, standard error in `err`.
  int shell(const std::string& script, std::string& err) const {
    const fs::path errFile = dir.parent_path() / (dir.filename().string() + ".stderr");
    const std::string command = "cd '" + dir.string() +
                                "' && export C='" CONQUEST_BINARY "' && { true; " + script +
                                "\n} 2> '" + errFile.string() + "'";
    const int raw = std::system(command.c_str());
    err = readFile(errFile);
    fs::remove(errFile);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  fs::path dir;
};

TEST_P(OutputFile, GivesTheSoundResult) {
  const FileCase& c = GetParam();
  if (!c.needs) GTEST_SKIP() << "cannot be tried here";
  std::string err;
  ASSERT_EQ(shell(c.setup, err), 0) << err;
  const int status = shell(c.command, err);
  EXPECT_EQ(status, c.status) << err;
  if (c.mentions.empty()) {
    EXPECT_EQ(err, "");
  } else {
    EXPECT_EQ(countLines(err), 1) << err;
    EXPECT_EQ(err.rfind("conquest: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
  }
  std::string checkErr;
  EXPECT_EQ(shell(c.check, checkErr), 0) << c.check << "\n" << checkErr;
  // No temporary file is ever left behind.
  EXPECT_EQ(shell("! find . -name '.conquest-*' | grep -q .", checkErr), 0);
}

const std::string isDump = "grep -q '\"ended\": \"keysExhausted\"' ";
const std::string run = "$C --headless --keys good.keys ";
const bool haveStrace = std::system("strace -o /dev/null true >/dev/null 2>&1") == 0;
const std::string aName250(250, 'n');

INSTANTIATE_TEST_SUITE_P(
    Table, OutputFile,
    ::testing::Values(
        // Outputs follow links and write what they finally name.
        FileCase{"LinkToAFile", "echo old > target.json && ln -s target.json link.json",
                 run + "--dump link.json", 0, "", "test -L link.json && " + isDump + "target.json"},
        FileCase{"LinkToANewFileElsewhere", "mkdir sub && ln -s sub/new.json link.json",
                 run + "--dump link.json", 0, "",
                 "test -L link.json && " + isDump + "sub/new.json && test $(ls -A sub) = new.json"},
        FileCase{"LinkToALink", "echo old > t.png && ln -s t.png a && ln -s a b.png",
                 run + "--screenshot b.png", 0, "",
                 "test -L a && test -L b.png && head -c 4 t.png | grep -q PNG"},
        FileCase{"ReplacedFileKeepsItsMode", "echo old > out.json && chmod 640 out.json",
                 run + "--dump out.json", 0, "",
                 "test $(stat -c %a out.json) = 640 && " + isDump + "out.json"},
        FileCase{"NameOf250Characters", "", run + "--dump " + aName250, 0, "", isDump + aName250},
        FileCase{"Fifo", "mkfifo pipe", "cat pipe > got.json & " + run + "--dump pipe; wait", 0, "",
                 "test -p pipe && " + isDump + "got.json"},
        FileCase{"OwnDescriptor", "", run + "--dump /proc/self/fd/3 3> out.json", 0, "",
                 isDump + "out.json"},
        FileCase{"OwnDescriptorAppends", "echo first > out.json",
                 run + "--dump /proc/self/fd/1 >> out.json", 0, "",
                 "head -n 1 out.json | grep -qx first && " + isDump + "out.json"},
        FileCase{"ReadOnlyDescriptor", "", run + "--dump /proc/self/fd/4 4< good.keys", 2,
                 "/proc/self/fd/4", "test \"$(cat good.keys)\" = \"$(printf '0\\nF')\""},
        // The signal is held back until the file is complete under its name. (A sanitizer makes
        // writes of its own and cannot run under strace.)
        FileCase{"SignalDuringTheWrite", "",
                 "sh -c 'strace -o /dev/null -e trace=write -e inject=write:signal=TERM:when=1 " +
                     run + "--dump out.json; exit $?' 2>/dev/null",
                 143, "", isDump + "out.json", haveStrace && !sanitized()},
        // No output overwrites the key script or another output.
        FileCase{"DumpOverTheScript", "cp good.keys orig", run + "--dump good.keys", 2, "same file",
                 "cmp good.keys orig"},
        FileCase{"ScreenshotOverTheScriptThroughALink", "cp good.keys orig && ln -s good.keys l",
                 run + "--screenshot l", 2, "same file", "cmp good.keys orig && test -L l"},
        FileCase{"DumpOverTheScriptThroughAHardLink", "cp good.keys orig && ln good.keys h",
                 run + "--dump h", 2, "same file", "cmp good.keys orig"},
        FileCase{"DumpOverTheScriptOnStandardInput", "cp good.keys orig",
                 "$C --headless --dump good.keys < good.keys", 2, "same file",
                 "cmp good.keys orig"},
        FileCase{"DumpAndScreenshotOneFile", "echo old > x", run + "--dump x --screenshot x", 2,
                 "same file", "test $(cat x) = old"},
        FileCase{"DumpAndScreenshotOneNewFile", "mkdir d",
                 run + "--dump d/x.json --screenshot ./d/../d/x.json", 2, "same file",
                 "test -z \"$(ls -A d)\""},
        FileCase{"DumpAndScreenshotOneDescriptor", "",
                 run + "--dump - --screenshot /proc/self/fd/1 > out", 2, "same file",
                 "test ! -s out"},
        FileCase{"DumpAndScreenshotBothStandardOutput", "", run + "--dump - --screenshot -", 2,
                 "standard output", "true"},
        // The key script is read as a stream, within a size.
        FileCase{"EndlessZeros", "", "yes | tr 'y\\n' '\\0\\0' | timeout 60 $C --headless", 2,
                 "byte 1: 0x00 is not a key", "true"},
        FileCase{"EndlessKeys", "", "yes | timeout 60 $C --headless --dump out.json", 2,
                 "byte 67108865", "test ! -e out.json"},
        FileCase{"OutOfMemory", "yes a | head -c 60000000 > big.keys",
                 "ulimit -v 100000 && $C --headless --keys big.keys --max-cycles 1", 1,
                 "out of memory", "true", !sanitized()}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

// As root, /dev/stdout written as a file would replace the machine's link. The run here sees a
// scratch /dev of its own, bound over /dev in a private mount namespace.
TEST_F(OutputFile, DevStdoutIsWrittenThroughNeverReplaced) {
  std::string err;
  if (::geteuid() != 0 || shell("unshare -m true", err) != 0) {
    GTEST_SKIP() << "no private mount namespace can be made here";
  }
  ASSERT_EQ(shell("mkdir dev && ln -s /proc/self/fd/1 dev/stdout", err), 0) << err;
  const int status = shell(
      "unshare -m --propagation private sh -c 'mount --bind dev /dev && "
      "$C --headless --keys good.keys --dump /dev/stdout > out.json'",
      err);
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(
      shell("test -L dev/stdout && test $(ls -A dev) = stdout && " + isDump + "out.json", err), 0);
}

}  // namespace
}  // namespace conquest
