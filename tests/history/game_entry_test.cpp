#include "history/game_entry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace conquest {
namespace {

GameEntry sample() {
  GameEntry entry;
  entry.id = "2027-01-03T20:11:35.120Z-41";
  entry.start = "2027-01-03T20:11:35Z";
  entry.end = "2027-01-03T20:40:02Z";
  entry.seed = 0.1f;
  entry.winner = Side::sovietBlock;
  entry.cycles = 17;
  entry.keys = "0.1\nF 30,4\n\"{{\x1b{up}\\";
  return entry;
}

TEST(GameEntry, ReadsBackWhatItWrites) {
  for (const std::optional<float> seed : {std::optional<float>(0.1f), std::optional<float>(-0.0f),
                                          std::optional<float>(3e38f), std::optional<float>()}) {
    for (const std::optional<Side> winner :
         {std::optional<Side>(Side::human), std::optional<Side>(Side::commonMarket),
          std::optional<Side>()}) {
      GameEntry entry = sample();
      entry.seed = seed;
      entry.winner = winner;
      const std::string line = formatEntry(entry);
      EXPECT_EQ(line.find('\n'), std::string::npos);
      const ParsedEntry parsed = parseEntry(line);
      ASSERT_TRUE(parsed.entry) << parsed.problem;
      EXPECT_EQ(parsed.entry->id, entry.id);
      EXPECT_EQ(parsed.entry->start, entry.start);
      EXPECT_EQ(parsed.entry->end, entry.end);
      EXPECT_EQ(parsed.entry->seed.has_value(), seed.has_value());
      if (seed) {
        EXPECT_EQ(*parsed.entry->seed, *seed);
        EXPECT_EQ(std::signbit(*parsed.entry->seed), std::signbit(*seed));
      }
      EXPECT_EQ(parsed.entry->winner, winner);
      EXPECT_EQ(parsed.entry->cycles, 17);
      EXPECT_EQ(parsed.entry->keys, entry.keys);
    }
  }
  EXPECT_NE(formatEntry(sample()).find("\"seed\":0.1,"), std::string::npos);
}

// A damaged line is never taken for a game: each is skipped with a note naming its line, and the
// lines around it still count.
TEST(GameEntry, SkipsEveryDamagedLineWithANote) {
  const std::string good = formatEntry(sample());
  const std::string cases[] = {
      "{\"id\": \"x\"",  // cut off
      "[1, 2]",
      "{\"id\": \"\", \"start\": \"a\", \"end\": \"b\", \"seed\": 1, \"winner\": null, "
      "\"cycles\": 1, \"keys\": \"\"}",
      "{\"id\": \"x\", \"start\": \"a\", \"end\": \"b\", \"seed\": 1, \"winner\": \"nobody\", "
      "\"cycles\": 1, \"keys\": \"\"}",
      "{\"id\": \"x\", \"start\": \"a\", \"end\": \"b\", \"seed\": 1e39, \"winner\": null, "
      "\"cycles\": 1, \"keys\": \"\"}",
      "{\"id\": \"x\", \"start\": \"a\", \"end\": \"b\", \"seed\": 1, \"winner\": null, "
      "\"cycles\": -1, \"keys\": \"\"}",
      "{\"id\": \"x\", \"start\": \"a\", \"end\": \"b\", \"seed\": 1, \"winner\": null, "
      "\"cycles\": 2.5, \"keys\": \"\"}",
      "{\"id\": \"x\", \"start\": \"a\", \"end\": \"b\", \"seed\": 1, \"winner\": null, "
      "\"cycles\": 1, \"keys\": \"{nokey}\"}",
      "{\"id\": \"x\", \"start\": \"a\", \"end\": \"b\", \"seed\": 1, \"winner\": null, "
      "\"cycles\": 1, \"keys\": 5}",
      "\xff\xfe garbage",
  };
  for (const std::string& damaged : cases) {
    const History history = parseHistory(good + "\n" + damaged + "\n" + good + "\n");
    EXPECT_EQ(history.entries.size(), 1u) << damaged;  // the same id twice: one game
    ASSERT_EQ(history.notes.size(), 1u) << damaged;
    EXPECT_EQ(history.notes[0].rfind("line 2: skipped, ", 0), 0u) << history.notes[0];
  }
}

// A last line without its line end was written in part: it is skipped, even when what was
// written parses.
TEST(GameEntry, SkipsALastLineWrittenInPart) {
  GameEntry other = sample();
  other.id = "other";
  const std::string good = formatEntry(sample()) + "\n";
  for (const std::string& tail : {formatEntry(other), formatEntry(other).substr(0, 40)}) {
    const History history = parseHistory(good + tail);
    ASSERT_EQ(history.entries.size(), 1u);
    EXPECT_EQ(history.entries[0].id, sample().id);
    ASSERT_EQ(history.notes.size(), 1u);
    EXPECT_EQ(history.notes[0], "line 2: skipped, written in part (it has no line end)");
  }
  EXPECT_TRUE(parseHistory("\n\n  \n").entries.empty());
  EXPECT_TRUE(parseHistory("\n\n  \n").notes.empty());
}

// A game continued later comes again under its id: the newer entry replaces the older in its
// place; the games are in the order in which they began.
TEST(GameEntry, ANewerEntryReplacesTheOlderAndGamesGoByStart) {
  GameEntry first = sample();
  first.id = "a";
  first.start = "2027-01-02T10:00:00Z";
  first.winner.reset();
  GameEntry second = sample();
  second.id = "b";
  second.start = "2027-01-01T10:00:00Z";
  GameEntry continued = first;
  continued.winner = Side::human;
  continued.keys += "P";
  const History history = parseHistory(formatHistory({first, second, continued}));
  ASSERT_EQ(history.entries.size(), 2u);
  EXPECT_EQ(history.entries[0].id, "b");
  EXPECT_EQ(history.entries[1].id, "a");
  EXPECT_EQ(history.entries[1].winner, Side::human);
  EXPECT_EQ(history.entries[1].keys, continued.keys);
}

// Any bytes at all: no throw, and every entry read is a whole one that reads back the same.
TEST(GameEntry, AnyBytesGiveOnlyWholeEntries) {
  const std::string good = formatHistory({sample()});
  std::mt19937 random(29);
  for (int round = 0; round < 2000; ++round) {
    std::string text = good + good;
    // Bytes changed, cut out or put in at random places.
    for (int change = 0; change < 1 + round % 6; ++change) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          text.erase(at, 1 + random() % 8);
          break;
        default:
          text.insert(at, 1, static_cast<char>(random() % 256));
      }
      if (text.empty()) text = "\n";
    }
    const History history = parseHistory(text);
    for (const GameEntry& entry : history.entries) {
      const ParsedEntry again = parseEntry(formatEntry(entry));
      ASSERT_TRUE(again.entry) << again.problem;
      EXPECT_EQ(formatEntry(*again.entry), formatEntry(entry));
    }
  }
}

}  // namespace
}  // namespace conquest
