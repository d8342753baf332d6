#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/game_entry.hpp"
#include "history/game_summary.hpp"

namespace conquest {

// A 95 % interval of a proportion.
struct Interval {
  double low = 0;
  double high = 0;
};

// The Wilson score interval of `successes` in `trials` at 95 %; none for no trials.
std::optional<Interval> wilsonInterval(int successes, int trials);

// How games ended: those won, lost to each power, and left before a side won.
struct Results {
  int games = 0;
  int won = 0;
  int lostToSoviet = 0;
  int lostToMarket = 0;
  int left = 0;
  // One game more, won by `winner` (none: left).
  void add(const std::optional<Side>& winner);
  int finished() const { return won + lostToSoviet + lostToMarket; }
};

// The results of the games played from one seed.
struct SeedResults : Results {
  float seed = 0;
};

// One finished game, for the chart of wins over time and cycles per win.
struct FinishedGame {
  std::string end;
  bool won = false;
  int cycles = 0;
};

// What a history says across its games. A game left before a side won counts among the games
// and its seed's, but is neither a win nor a loss: the win rate, its interval and the streaks are
// of the finished games alone, and a left game neither breaks nor lengthens a streak.
struct Statistics : Results {
  std::optional<double> winRate;  // won / finished
  std::optional<Interval> winRateInterval;
  std::optional<int> fewestCyclesToWin;
  std::optional<double> medianCyclesToWin;
  int currentStreak = 0;  // wins in a row up to the latest finished game
  int bestStreak = 0;
  std::vector<SeedResults> bySeed;          // in the order of the seeds' values (-0 before 0)
  std::vector<FinishedGame> finishedGames;  // in the order the games began
  DiceLuck luck;                            // over every game
  std::optional<DiceLuck> lastGameLuck;     // the latest game's, when there is one
};

// The statistics of `entries`, taken in their order as the order in time (a history's). The
// luck of the dice is heard by playing each entry's keys out again (summarizeGame).
Statistics computeStatistics(const std::vector<GameEntry>& entries);

// The statistics as one JSON object on one line.
std::string formatStatistics(const Statistics& statistics);

}  // namespace conquest
