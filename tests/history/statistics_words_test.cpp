/*
 * Checks the English sentences made from statistics, dice luck and single games. The Statistics
 * values are mostly filled in by hand, so the wording is tested apart from the counting. Most
 * checks look for a complete line anywhere in the result, while line counts show that sentences
 * without data are left out.
 */
#include "history/statistics_words.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace conquest {
namespace {

// The figure is rounded to one decimal before the wording is chosen: 0.04 shows as 0.0 and so
// counts as even, whatever its sign. A size of 1.0 takes the singular "battle".
TEST(StatisticsWords, TheLuckOfTheDice) {
  EXPECT_EQ(luckWords(1.84), "your dice were 1.8 battles better than expected");
  EXPECT_EQ(luckWords(-1.0), "your dice were 1.0 battle worse than expected");
  EXPECT_EQ(luckWords(0.04), "your dice were just as good as expected");
  EXPECT_EQ(luckWords(-0.04), "your dice were just as good as expected");
}

// Matches the entire line, not a part of it, and says nothing about its position.
bool says(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(StatisticsWords, SayWhatWasCountedAndLeaveOutWhatWasNot) {
  Statistics none;
  none.games = 1;
  none.left = 1;
  const std::vector<std::string> left = statisticsWords(none, DiceLuck{});
  EXPECT_EQ(left.front(), "Your games: 1 (0 won, 0 lost, 1 left)");
  EXPECT_EQ(left.size(), 2u);  // and this game's dice: no rate, no streak, no charts
  EXPECT_EQ(left.back(), "Your dice were just as good as expected this game (0 battles)");

  Statistics some;
  some.games = 3;
  some.won = 2;
  some.lostToMarket = 1;
  some.winRate = 2.0 / 3;
  // For 2 wins in 3 games the interval runs from about 0.208 to 0.938, shown as 21 % to 94 %.
  some.winRateInterval = wilsonInterval(2, 3);
  some.fewestCyclesToWin = 9;
  some.medianCyclesToWin = 10.5;
  some.currentStreak = 1;
  some.bestStreak = 1;
  // The three results give WLW, while the cycles list takes the wins only and so skips the 30 of
  // the lost game.
  some.finishedGames = {{"a", true, 9}, {"b", false, 30}, {"c", true, 12}};
  // The fields are battles, expected and got, so the luck over all games is 3.5 - 2.0 = 1.5. For
  // the single game passed below it is 1.0 - 0.25 = 0.75, shown as 0.8.
  some.luck = {4, 2.0, 3.5};
  const std::vector<std::string> lines = statisticsWords(some, DiceLuck{1, 0.25, 1.0});
  EXPECT_TRUE(says(lines, "Your games: 3 (2 won, 1 lost, 0 left)"));
  EXPECT_TRUE(says(lines, "Lost to SOVIET BLOCK 0, COMMON MARKET 1"));
  EXPECT_TRUE(says(lines, "Win rate 67 % (95 %: 21 % to 94 %)"));
  EXPECT_TRUE(says(lines, "Cycles to a win: fewest 9, median 10.5"));
  EXPECT_TRUE(says(lines, "Wins in a row: 1 now, 1 at best"));
  EXPECT_TRUE(says(lines, "Results, oldest first: WLW"));
  EXPECT_TRUE(says(lines, "Cycles per win: 9 12"));
  EXPECT_TRUE(says(lines, "Your dice were 0.8 battles better than expected this game (1 battle)"));
  EXPECT_FALSE(says(lines, "Over all your games your dice were 1.5 battles better than expected"));
  // Between games, the luck of them all in its place.
  const std::vector<std::string> between = statisticsWords(some, std::nullopt);
  EXPECT_TRUE(says(between, "Over all your games your dice were 1.5 battles better than expected"));
  // The line for all games takes the place of the one for this game, so the count stays equal.
  EXPECT_EQ(between.size(), lines.size());
}

// The seeds played most, each with its wins of its games and those left; the rest counted.
TEST(StatisticsWords, TheResultsOfTheSeedsPlayedMost) {
  // The losses are whatever wins and left games don't account for, all put down to the market, so
  // each seed's counts add up to its games.
  const auto seed = [](float value, int games, int won, int left) {
    SeedResults results;
    results.seed = value;
    results.games = games;
    results.won = won;
    results.left = left;
    results.lostToMarket = games - won - left;
    return results;
  };
  Statistics one;
  one.games = 1;
  one.lostToMarket = 1;
  one.bySeed = {seed(0, 1, 0, 0)};
  EXPECT_TRUE(says(statisticsWords(one, std::nullopt), "By seed: 0 won 0 of 1"));
  Statistics many;
  many.games = 12;
  // Most games come first: 40000 with 4, 0 with 3, 2 with 2. The seeds with one game each follow
  // from the lowest, and after five in total the remaining two, 3 and 5, are only counted. A seed
  // with no left games gets no bracket.
  many.bySeed = {seed(-0.5f, 1, 1, 0), seed(0, 3, 2, 1),     seed(1, 1, 0, 0), seed(2, 2, 0, 2),
                 seed(3, 1, 1, 0),     seed(40000, 4, 1, 0), seed(5, 1, 0, 1)};
  EXPECT_TRUE(says(statisticsWords(many, std::nullopt),
                   "By seed: 40000 won 1 of 4, 0 won 2 of 3 (1 left), 2 won 0 of 2 (2 left), "
                   "-0.5 won 1 of 1, 1 won 0 of 1, and 2 more seeds"));
  // No game, no line.
  for (const std::string& line : statisticsWords(Statistics{}, std::nullopt)) {
    EXPECT_FALSE(line.starts_with("By seed")) << line;
  }
}

// The start time is cut to the minute, with a space for the T and no Z. An unset winner reads as
// left, and an unset seed is said in words instead of a number.
TEST(StatisticsWords, EachGameInAFewWords) {
  GameEntry entry;
  entry.start = "2027-01-03T20:11:35Z";
  entry.seed = 0.5f;
  entry.cycles = 30;
  entry.winner = Side::commonMarket;
  EXPECT_EQ(entryWords(entry), "Seed 0.5, 2027-01-03 20:11: the COMMON MARKET won in cycle 30");
  entry.winner = Side::human;
  EXPECT_EQ(entryWords(entry), "Seed 0.5, 2027-01-03 20:11: you won in cycle 30");
  entry.winner.reset();
  entry.seed.reset();
  EXPECT_EQ(entryWords(entry), "Seed not given, 2027-01-03 20:11: left in cycle 30");
}

}  // namespace
}  // namespace conquest
