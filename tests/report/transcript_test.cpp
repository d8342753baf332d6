#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/compose.hpp"
#include "app/composed_game.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"
#include "support/program_output.hpp"

namespace conquest {
namespace {

namespace fs = std::filesystem;

using test::readFile;

// Runs the headless program on a key script and returns its transcript.
std::string transcriptOf(const std::string& keysFile) {
  const fs::path out =
      fs::temp_directory_path() / ("conquest-transcript-" + std::to_string(::getpid()));
  HeadlessOptions options;
  options.keysFile = keysFile;
  options.transcriptFile = out.string();
  EXPECT_EQ(playHeadless(options), exitDone);
  std::string text = readFile(out);
  fs::remove(out);
  return text;
}

// The README's first turn: every entry in the order it began, headings between, and the entries
// still open at the stop last. A computer attack reads as it was shown: the attack on row 23,
// then each exchange on row 24.
TEST(Transcript, HoldsEveryMessageOfTheFirstTurnInOrder) {
  EXPECT_EQ(transcriptOf(CONQUEST_EXAMPLES "/first_turn.keys"),
            "INITIALIZING\n"
            "YOU  13  SOVIET  10  COMMON MARKET  20\n"
            "PRESS ANY KEY TO CONTINUE\n"
            "# CYCLE 1\n"
            "# YOUR TURN (*)\n"
            "YOU HAVE  4  TROOPS TO ADD   ENTER COUNTRY,NUMBER OF ARMIES TO ADD ? 30,4\n"
            "ATTACK, PASS, MOVE OR REFRESH\n"
            "# SOVIET BLOCK (\u25CA)\n"
            "SOVIET BLOCK'S TURN\n"
            "13  ATTACKING  14\n"
            "7  OF THEIR TROOPS AGAINST  4  OF YOUR'S\n"
            "5  AGAINST  2\n"
            "4  AGAINST  1\n"
            "# COMMON MARKET (\u0394)\n"
            "COMMON MARKET'S TURN\n"
            "17  ATTACKING  16\n"
            "10  OF THEIR TROOPS AGAINST  4  OF YOUR'S\n"
            "7  AGAINST  3\n"
            "6  AGAINST  1\n"
            "5  AGAINST  1\n"
            "# CYCLE 2\n"
            "# YOUR TURN (*)\n"
            "YOU HAVE  4  TROOPS TO ADD   ENTER COUNTRY,NUMBER OF ARMIES TO ADD ?\n");
}

// The lines of a transcript after its start-up and first headings.
std::vector<std::string> firstTurnLines(const std::string& keys) {
  const fs::path script =
      fs::temp_directory_path() / ("conquest-transcript-keys-" + std::to_string(::getpid()));
  std::ofstream(script, std::ios::binary) << keys;
  std::istringstream text(transcriptOf(script.string()));
  fs::remove(script);
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines.size() > 5 ? std::vector<std::string>(lines.begin() + 5, lines.end()) : lines;
}

const std::string placement =
    "YOU HAVE  4  TROOPS TO ADD   ENTER COUNTRY,NUMBER OF ARMIES TO ADD ? ";
const std::string askAgain = "ENTER COUNTRY,NUMBER OF ARMIES TO ADD ? ";

// What is printed over a message without blanking it first is a new entry, never lost: a
// question asked again on its row, a refusal repeated, a placement typed again over the last.
TEST(Transcript, LogsWhatIsPrintedOverAMessage) {
  const struct {
    const char* name;
    std::string keys;  // after the seed, the speed and the key after the tally
    std::vector<std::string> lines;
  } cases[] = {
      {"the attacked country is named",
       "30,4\nA22\n30\nN",
       {placement + "30,4", "ATTACK, PASS, MOVE OR REFRESH", "ATTACK WHO? 22",
        "FROM WHICH OF YOUR COUNTRIES? 30", "9  OF YOUR TROOPS AGAINST  4  OF THEIRS",
        "6  AGAINST  3", "GO AGAIN", "ATTACK, PASS, MOVE OR REFRESH"}},
      {"a refusal repeated is logged each time",
       "5,4\n5,4\n30,4\n",
       {placement + "5,4", "THAT IS NOT YOUR COUNTRY", askAgain + "5,4", "THAT IS NOT YOUR COUNTRY",
        askAgain + "30,4", "ATTACK, PASS, MOVE OR REFRESH"}},
      {"a placement typed again reads as typed",
       "30,40\n30,4\n",
       {placement + "30,40", "YOU DON'T HAVE THAT MANY ARMIES TO DISPERSE", askAgain + "30,4",
        "ATTACK, PASS, MOVE OR REFRESH"}},
      {"what Backspace erased is gone",
       "30,5\b4\n",
       {placement + "30,4", "ATTACK, PASS, MOVE OR REFRESH"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(firstTurnLines("0\nF " + c.keys), c.lines) << c.name;
  }
}

// A whole game: one heading a cycle, the conquests announced, and the victory message followed
// by the summary.
TEST(Transcript, EndsAWonGameWithTheVictoryAndTheSummary) {
  const std::string text = transcriptOf(CONQUEST_TEST_DATA "/seed0_market_wins.keys");
  std::istringstream lines(text);
  std::string line, last, beforeLast;
  int cycles = 0, conquests = 0;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_NE(line.front(), ' ');
    ASSERT_NE(line.back(), ' ');
    if (line.rfind("# CYCLE ", 0) == 0) {
      EXPECT_EQ(line, "# CYCLE " + std::to_string(++cycles));
    }
    if (line == "THEY HAVE WON THE COUNTRY") ++conquests;
    beforeLast = last;
    last = line;
  }
  EXPECT_GT(conquests, 20);
  EXPECT_EQ(beforeLast, "THE COMMON MARKET HAS CONQUERED THE WORLD");
  EXPECT_EQ(last, "# THE COMMON MARKET HAS WON IN CYCLE " + std::to_string(cycles));
}

// The headless run's log, streamed as it goes, writes the transcript the kept log gives and holds
// no more than the lines still open and those after them (never a cycle's worth).
TEST(Transcript, StreamedAsItGoesIsTheKeptTextAndKeepsOnlyTheOpenLines) {
  struct Collected final : TranscriptSink {
    std::string text;
    void write(std::string_view more) override { text += more; }
  };
  // Told every report after the log, so it sees the log's lines as each report leaves them.
  struct Watch final : Observer {
    const MessageLog* log = nullptr;
    std::size_t most = 0;
    void look() { most = std::max(most, log->lines().size()); }
    void entryEnds(EntryId, std::string_view) override { look(); }
    void cycleBegins(int) override { look(); }
    void turnBegins(Side) override { look(); }
    void placed(Side, int, float) override { look(); }
  };
  std::vector<Key> keys;
  std::string error;
  ASSERT_TRUE(loadKeyScript(CONQUEST_TEST_DATA "/seed0_market_wins.keys", keys, error)) << error;
  HeadlessTerminal keptTerminal({}), streamedTerminal({});
  ComposedGame kept(keptTerminal, keys, Listeners::log);
  kept.run(defaultMaxCycles);
  ComposedGame streamed(streamedTerminal, keys, Listeners::log);
  Collected collected;
  Watch watch;
  watch.log = &streamed.log();
  streamed.streamTranscript(collected);
  streamed.listen(watch);
  streamed.run(defaultMaxCycles);
  EXPECT_GT(kept.log().lines().size(), 500u);
  EXPECT_LT(watch.most, 20u);
  EXPECT_EQ(collected.text + streamed.log().transcript(), kept.log().transcript());
}

TEST(Transcript, SharesStandardOutputWithNoOtherOutput) {
  HeadlessOptions options;
  options.keysFile = CONQUEST_EXAMPLES "/first_turn.keys";
  options.transcriptFile = "-";
  options.dumpFile = "-";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(playHeadless(options), exitBadInput);
  const std::string error = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("standard output"), std::string::npos) << error;
}

}  // namespace
}  // namespace conquest
