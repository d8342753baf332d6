#include "host/game_history.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/record_file.hpp"
#include "support/program_output.hpp"

namespace conquest {
namespace {

namespace fs = std::filesystem;

using test::readFile;

// A state folder of the test's own (mode 0700) with the last game's file's path in it.
class GameHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("conquest-history-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all);
    lastGame = (folder / "last-game.keys").string();
  }
  void TearDown() override { fs::remove_all(folder); }

  // A game played in the last game's file as a window plays it: begun, typed, ended.
  void play(const std::string& keys) {
    HistoryKeeper keeper(lastGame);
    RecordFile record(lastGame, "test");
    ASSERT_TRUE(record.open(false, RecordFile::Sharing::exclusive));
    keeper.begins(true, false);
    ASSERT_TRUE(record.write(keys));
    keeper.ends(keys);
  }
  History read() {
    History history;
    std::string error;
    EXPECT_TRUE(readHistory(lastGame, history, error)) << error;
    return history;
  }

  fs::path folder;
  std::string lastGame;
};

TEST_F(GameHistoryTest, EachGameIsAddedAsItEnds) {
  EXPECT_TRUE(read().entries.empty());
  play("0\nF 30,4\nP");
  play("9\nS");
  const History history = read();
  ASSERT_EQ(history.entries.size(), 2u);
  EXPECT_EQ(history.entries[0].keys, "0\nF 30,4\nP");
  EXPECT_EQ(history.entries[0].seed, 0.0f);
  EXPECT_EQ(history.entries[0].cycles, 2);
  EXPECT_EQ(history.entries[1].seed, 9.0f);
  EXPECT_TRUE(history.notes.empty());
  EXPECT_EQ(readFile(historyPath(lastGame)), formatHistory(history.entries));
}

// A line a stopped writer left without its line end stays a line of its own, skipped with a
// note; the next game is added whole after it.
TEST_F(GameHistoryTest, ALineWrittenInPartIsEndedBeforeTheNextGame) {
  std::ofstream(historyPath(lastGame)) << "{\"id\": \"cut";
  play("1\nF");
  const History history = read();
  ASSERT_EQ(history.entries.size(), 1u);
  EXPECT_EQ(history.entries[0].keys, "1\nF");
  ASSERT_EQ(history.notes.size(), 1u);
  EXPECT_EQ(history.notes[0].rfind("line 1: skipped", 0), 0u);
}

// The game the last game's file holds, left without its entry, is added once; a window playing
// it keeps it from being added under its feet.
TEST_F(GameHistoryTest, AGameLeftWithoutItsEntryIsAddedOnce) {
  {
    RecordFile record(lastGame, "test");
    ASSERT_TRUE(record.open(false, RecordFile::Sharing::exclusive));
    HistoryKeeper(lastGame).begins(true, false);
    ASSERT_TRUE(record.write("4\nF"));
    // Under way: nothing is added.
    EXPECT_TRUE(read().entries.empty());
  }  // the window is gone without ending the game
  std::string error;
  EXPECT_TRUE(fileUnfiledGame(lastGame, error)) << error;
  EXPECT_TRUE(fileUnfiledGame(lastGame, error)) << error;
  const History history = read();
  ASSERT_EQ(history.entries.size(), 1u);
  EXPECT_EQ(history.entries[0].keys, "4\nF");
  EXPECT_EQ(readFile(historyPath(lastGame)), formatHistory(history.entries));
}

// Pruning keeps the games that began last, and a pruned last game is not added back.
TEST_F(GameHistoryTest, PruningKeepsTheLatestGames) {
  play("1\nF");
  play("2\nF");
  play("3\nF");
  std::size_t removed = 0;
  std::string error;
  ASSERT_TRUE(pruneHistory(lastGame, 5, removed, error)) << error;
  EXPECT_EQ(removed, 0u);
  ASSERT_TRUE(pruneHistory(lastGame, 1, removed, error)) << error;
  EXPECT_EQ(removed, 2u);
  ASSERT_EQ(read().entries.size(), 1u);
  EXPECT_EQ(read().entries[0].seed, 3.0f);
  ASSERT_TRUE(pruneHistory(lastGame, 0, removed, error)) << error;
  EXPECT_TRUE(read().entries.empty());
  EXPECT_FALSE(fs::exists(folder / "history.jsonl.new"));
}

// The history is kept with the last game's care: never through a link, never in a folder that
// others may write.
TEST_F(GameHistoryTest, NeverThroughALinkOrAnOpenFolder) {
  const fs::path elsewhere = folder / "elsewhere";
  std::ofstream(elsewhere) << "";
  fs::create_symlink(elsewhere, historyPath(lastGame));
  History history;
  std::string error;
  EXPECT_FALSE(readHistory(lastGame, history, error));
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  play("1\nF");  // said on standard error; the link's target is left alone
  EXPECT_EQ(readFile(elsewhere), "");
  fs::remove(historyPath(lastGame));
  fs::permissions(folder, fs::perms::group_write, fs::perm_options::add);
  EXPECT_FALSE(readHistory(lastGame, history, error));
  EXPECT_NE(error.find("may be written by other users"), std::string::npos) << error;
}

}  // namespace
}  // namespace conquest
