#include "host/record_file.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "session/key_script.hpp"

namespace conquest {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The last game's file in a state folder of the test's own (mode 0700).
class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("conquest-record-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all);
    path = folder / "last-game.keys";
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
  fs::path path;
};

// Two windows keeping the last game: the second finds the file kept and records nothing; it
// neither empties the file nor mixes its keys into the first one's.
TEST_F(RecordFileTest, AnExclusiveRecordIsKeptByOneWindowAtATime) {
  std::ofstream(path) << "old";
  RecordFile first(path.string(), "first");
  ASSERT_TRUE(first.open(false, RecordFile::Sharing::exclusive));  // a new game: emptied
  EXPECT_TRUE(first.write("ab"));
  {
    RecordFile second(path.string(), "second");
    EXPECT_FALSE(second.open(false, RecordFile::Sharing::exclusive));
    EXPECT_TRUE(second.failed());
    EXPECT_FALSE(second.write("zz"));
    EXPECT_EQ(contents(path), "ab");
  }
  EXPECT_TRUE(first.write("c"));
  EXPECT_EQ(contents(path), "abc");
}

// Once the first window is done, the next one may keep the file: appended to when it continues
// the game, emptied when it begins a new one.
TEST_F(RecordFileTest, TheNextWindowAppendsOrBeginsAnew) {
  {
    RecordFile first(path.string(), "first");
    ASSERT_TRUE(first.open(false, RecordFile::Sharing::exclusive));
    first.write("12");
  }
  {
    RecordFile resumed(path.string(), "resumed");
    ASSERT_TRUE(resumed.open(true, RecordFile::Sharing::exclusive));
    resumed.write("3");
  }
  EXPECT_EQ(contents(path), "123");
  RecordFile fresh(path.string(), "fresh");
  ASSERT_TRUE(fresh.open(false, RecordFile::Sharing::exclusive));
  EXPECT_EQ(contents(path), "");
}

// A full disk (here a file size limit, with its signal ignored as a full disk sends none) in the
// middle of a key: the key is cut off again, so the file still reads as the keys written whole.
TEST_F(RecordFileTest, AKeyWrittenInPartIsCutOffAgain) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{10, 10};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    RecordFile record(path.string(), "stopped");
    const bool opened = record.open(false, RecordFile::Sharing::exclusive);
    const bool first = record.write("0\nF{up}");  // 7 bytes
    const bool second = record.write("{down}");   // 3 of its 6 bytes fit
    const bool third = record.write("1");         // the recording has stopped
    ::_exit(opened && first && !second && !third && record.failed() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(contents(path), "0\nF{up}");
  std::vector<Key> keys;
  std::string error;
  EXPECT_TRUE(loadKeyScript(path.string(), keys, error)) << error;
}

// The state folder is used only when it is the user's own and no one else may write it, and
// the state file is never a link followed: the file a link names is left as it was.
TEST_F(RecordFileTest, TheLastGamesFileIsKeptOnlyInAFolderOfTheUsersOwnAndNeverThroughALink) {
  const fs::path victim = folder.parent_path() / (folder.filename().string() + "-victim");
  std::ofstream(victim) << "precious";
  struct Case {
    const char* name;
    fs::perms mode;
    bool link;         // last-game.keys is a link to the victim's file
    bool otherOwner;   // the folder belongs to another user
    const char* says;  // a part of the one line said
  };
  const Case cases[] = {
      {"a folder all may write", fs::perms::all, false, false, "may be written by other users"},
      {"a folder its group may write", fs::perms::owner_all | fs::perms::group_write, false, false,
       "may be written by other users"},
      {"a link in a good folder", fs::perms::owner_all, true, false, "is a symbolic link"},
      {"another user's folder", fs::perms::owner_all, true, true, "belongs to another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    if (c.link) fs::create_symlink(victim, path);
    fs::permissions(folder, c.mode);
    if (c.otherOwner && ::chown(folder.c_str(), 65534, 65534) != 0) {
      fs::permissions(folder, fs::perms::owner_all);
      continue;  // not root: no other user's folder can be made here
    }
    ::testing::internal::CaptureStderr();
    RecordFile record(path.string(), "not kept");
    EXPECT_FALSE(record.open(false, RecordFile::Sharing::exclusive));
    EXPECT_FALSE(record.write("0"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(said.rfind("conquest: not kept: ", 0), 0u) << said;
    EXPECT_EQ(contents(victim), "precious");
    if (c.otherOwner) {
      ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), ::getegid()), 0);
    }
    fs::permissions(folder, fs::perms::owner_all);
  }
  fs::remove(victim);
}

}  // namespace
}  // namespace conquest
