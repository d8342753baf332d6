/*
 * Checks that a list of finished and left games is counted into the right totals, streaks,
 * medians, results by seed and dice luck, and that the JSON text carries the same numbers. Small
 * histories are built from a seed, a result letter and a cycle count, passed to computeStatistics,
 * and the result is compared both directly and after formatStatistics has been parsed back. Dice
 * luck depends on the recorded keys, so the test for it fills those in by hand. The Wilson
 * interval is also checked alone against known values.
 */
#include "history/statistics.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "session/key_script.hpp"

namespace conquest {
namespace {

// A game of a small history: its seed, its winner ('H', 'S', 'C', or '-' for left) and cycles.
struct Game {
  float seed;
  char result;
  int cycles;
};

// Turns the short table form into entries whose place in the list, id and start time all agree,
// since streaks and the last game depend on order. The keys stay empty, so these games bring no
// battles.
std::vector<GameEntry> history(const std::vector<Game>& games) {
  std::vector<GameEntry> entries;
  int number = 0;
  for (const Game& game : games) {
    GameEntry entry;
    entry.id = std::to_string(++number);
    // The single padding zero holds for up to nine games; a tenth would give "2027-01-010", which
    // sorts before "2027-01-02".
    entry.start = "2027-01-0" + std::to_string(number) + "T10:00:00Z";
    entry.end = entry.start;
    entry.seed = game.seed;
    entry.cycles = game.cycles;
    // A letter other than H, S or C leaves the winner unset, and that is what counts as a left
    // game.
    if (game.result == 'H') entry.winner = Side::human;
    if (game.result == 'S') entry.winner = Side::sovietBlock;
    if (game.result == 'C') entry.winner = Side::commonMarket;
    entries.push_back(entry);
  }
  return entries;
}

// One row of the table: a history and the numbers it must give. fewest and median are empty when
// no game was won, and seeds is the number of distinct seeds, not of games.
struct Expected {
  const char* name;
  std::vector<Game> games;
  int won, lostToSoviet, lostToMarket, left;
  std::optional<int> fewest;
  std::optional<double> median;
  int current, best;
  int seeds;
};

TEST(Statistics, OfATableOfSmallHistories) {
  // In the fifth row the winning cycles sort to 10, 15, 20, 40, so the median is (15 + 20) / 2 =
  // 17.5; the loss ends a streak of two and two more wins follow, giving 2 now and 2 at best. In
  // the last row the wins at 8, 9 and 7 cycles make a best streak of 3 across the left game, and
  // the loss resets it, so the final win stands at 1.
  const Expected table[] = {
      {"none", {}, 0, 0, 0, 0, std::nullopt, std::nullopt, 0, 0, 0},
      {"one left", {{1, '-', 3}}, 0, 0, 0, 1, std::nullopt, std::nullopt, 0, 0, 1},
      {"one win", {{1, 'H', 12}}, 1, 0, 0, 0, 12, 12.0, 1, 1, 1},
      {"one loss each",
       {{1, 'S', 9}, {2, 'C', 30}},
       0,
       1,
       1,
       0,
       std::nullopt,
       std::nullopt,
       0,
       0,
       2},
      // An even count of wins: the median is the mean of the middle two.
      {"wins, a loss, wins",
       {{1, 'H', 20}, {1, 'H', 10}, {2, 'S', 5}, {3, 'H', 15}, {3, 'H', 40}},
       4,
       1,
       0,
       0,
       10,
       17.5,
       2,
       2,
       3},
      // A left game neither breaks nor lengthens a streak.
      {"a left game inside a streak",
       {{5, 'H', 8}, {5, '-', 2}, {5, 'H', 9}, {5, 'H', 7}, {6, 'C', 50}, {6, 'H', 11}},
       4,
       0,
       1,
       1,
       7,
       8.5,
       1,
       3,
       2},
  };
  for (const Expected& expected : table) {
    SCOPED_TRACE(expected.name);
    const Statistics s = computeStatistics(history(expected.games));
    EXPECT_EQ(s.games, static_cast<int>(expected.games.size()));
    EXPECT_EQ(s.won, expected.won);
    EXPECT_EQ(s.lostToSoviet, expected.lostToSoviet);
    EXPECT_EQ(s.lostToMarket, expected.lostToMarket);
    EXPECT_EQ(s.left, expected.left);
    EXPECT_EQ(s.fewestCyclesToWin, expected.fewest);
    EXPECT_EQ(s.medianCyclesToWin, expected.median);
    EXPECT_EQ(s.currentStreak, expected.current);
    EXPECT_EQ(s.bestStreak, expected.best);
    EXPECT_EQ(static_cast<int>(s.bySeed.size()), expected.seeds);
    EXPECT_EQ(s.finishedGames.size(), static_cast<std::size_t>(s.finished()));
    // The rate is taken over finished games, so left games don't lower it, and with none finished
    // there is nothing to divide by. A history of losses alone still has a rate, 0.
    if (s.finished() == 0) {
      EXPECT_FALSE(s.winRate);
      EXPECT_FALSE(s.winRateInterval);
    } else {
      EXPECT_DOUBLE_EQ(*s.winRate, static_cast<double>(s.won) / s.finished());
      EXPECT_LE(s.winRateInterval->low, *s.winRate);
      EXPECT_GE(s.winRateInterval->high, *s.winRate);
    }
    // Having a last game is enough for this value, even when that game had no battle.
    EXPECT_EQ(s.lastGameLuck.has_value(), !expected.games.empty());
    // What JSON says is what was counted.
    const nlohmann::json json = nlohmann::json::parse(formatStatistics(s));
    EXPECT_EQ(json["won"], s.won);
    EXPECT_EQ(json["lost"]["sovietBlock"], s.lostToSoviet);
    EXPECT_EQ(json["bestStreak"], s.bestStreak);
    EXPECT_EQ(json["bySeed"].size(), s.bySeed.size());
    EXPECT_EQ(json["winRate"].is_null(), !s.winRate);
  }
}

TEST(Statistics, ResultsBySeedInTheSeedsOrder) {
  const Statistics s =
      computeStatistics(history({{3, 'H', 1}, {-0.0f, 'S', 1}, {0, '-', 1}, {3, 'C', 1}}));
  // Seeds come out in ascending order although 3 was played first. Since -0 == 0 for floats, only
  // the sign bit can tell the first two groups apart.
  ASSERT_EQ(s.bySeed.size(), 3u);  // -0 is a seed of its own
  EXPECT_TRUE(std::signbit(s.bySeed[0].seed));
  EXPECT_EQ(s.bySeed[0].lostToSoviet, 1);
  EXPECT_FALSE(std::signbit(s.bySeed[1].seed));
  EXPECT_EQ(s.bySeed[1].left, 1);
  EXPECT_EQ(s.bySeed[2].seed, 3);
  EXPECT_EQ(s.bySeed[2].games, 2);
  EXPECT_EQ(s.bySeed[2].won, 1);
  EXPECT_EQ(s.bySeed[2].lostToMarket, 1);
}

// The luck of the dice is heard from each game's keys: summed over the games, and the latest's.
TEST(Statistics, SumsTheLuckOfEveryGame) {
  std::vector<GameEntry> entries = history({{0, '-', 1}, {0, '-', 1}, {0, '-', 1}});
  entries[0].keys = "0\nF 30,4\nA22\n30\nN";            // one battle broken off
  entries[1].keys = "0\nF 30,4\nA22\n30\nNA22\n30\nN";  // two
  const Statistics s = computeStatistics(entries);
  // The expected sum comes from summarizing each game's keys separately, so this checks the adding
  // up and not the odds themselves. The battles are 1 + 2 + 0 = 3.
  const DiceLuck one = summarizeGame(parseKeyScript(entries[0].keys)).luck;
  EXPECT_EQ(s.luck.battles, 3);
  EXPECT_NEAR(s.luck.expected,
              one.expected + summarizeGame(parseKeyScript(entries[1].keys)).luck.expected, 1e-12);
  ASSERT_TRUE(s.lastGameLuck);
  EXPECT_EQ(s.lastGameLuck->battles, 0);  // the last game fought none
  const nlohmann::json json = nlohmann::json::parse(formatStatistics(s));
  EXPECT_EQ(json["luck"]["battles"], 3);
  EXPECT_NEAR(json["luck"]["luck"].get<double>(), s.luck.luck(), 1e-12);
}

// Known values of the Wilson score interval at 95 %.
TEST(Statistics, WilsonInterval) {
  EXPECT_FALSE(wilsonInterval(0, 0));
  // Exact comparison on purpose: at no successes or all successes the bound must be precisely 0 or
  // 1, with no rounding residue.
  EXPECT_EQ(wilsonInterval(0, 1000)->low, 0.0);
  EXPECT_EQ(wilsonInterval(1000, 1000)->high, 1.0);
  const struct {
    int successes, trials;
    double low, high;
  } table[] = {
      {0, 1, 0.0, 0.7934506},  {1, 1, 0.2065494, 1.0},    {5, 10, 0.2365931, 0.7634069},
      {0, 10, 0.0, 0.2775328}, {81, 263, 0.2553, 0.3662}, {10, 10, 0.7224672, 1.0},
  };
  // Rows with successes and failures swapped mirror each other: 0 of 1 ends at 0.7934506 and 1 of
  // 1 starts at 1 - 0.7934506 = 0.2065494. The tolerance leaves room for the row given to four
  // places only.
  for (const auto& row : table) {
    const std::optional<Interval> interval = wilsonInterval(row.successes, row.trials);
    ASSERT_TRUE(interval);
    EXPECT_NEAR(interval->low, row.low, 1e-4) << row.successes << "/" << row.trials;
    EXPECT_NEAR(interval->high, row.high, 1e-4) << row.successes << "/" << row.trials;
  }
}

}  // namespace
}  // namespace conquest
