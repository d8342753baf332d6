#include "host/record_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace conquest {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = fs::temp_directory_path() / ("conquest-record-" + std::to_string(::getpid()));
  }
  void TearDown() override { fs::remove(path); }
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

}  // namespace
}  // namespace conquest
