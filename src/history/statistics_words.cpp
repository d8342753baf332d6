/*
 * Puts statistics, single games and dice luck into short English lines for the player. The counts
 * come in ready made; this code only picks, rounds and joins them, and leaves out a line that
 * would have nothing to say. Rounding happens before the wording is chosen, so that singular,
 * plural and "just as good" agree with the number shown. The lists are cut to the latest games and
 * the most played seeds to keep the lines short.
 */
#include "history/statistics_words.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "world/side_names.hpp"

namespace conquest {

namespace {

// Rounds to the nearest whole percent, halves away from zero: 5 wins in 8 are 62.5 and read as 63
// %.
std::string percent(double share) {
  return std::to_string(static_cast<int>(std::lround(share * 100))) + " %";
}

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The last results shown in the charts' lines.
constexpr std::size_t chartGames = 20;
// The seeds named in the line of results by seed: those played most.
constexpr std::size_t seedsNamed = 5;

// Six significant digits without trailing zeros: 42 reads "42", and the float nearest 0.1 reads
// "0.1" although its double value is slightly larger.
std::string seedText(float seed) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seed));
  return text;
}

// "By seed: 0 won 2 of 3, 7 won 0 of 1 (1 left)": the seeds played most first (in the order of
// their values among equals), the rest counted.
std::string bySeedLine(const std::vector<SeedResults>& bySeed) {
  // Pointers let the seeds be ranked without copying them or disturbing the caller's order; they
  // are valid as long as bySeed is.
  std::vector<const SeedResults*> seeds;
  for (const SeedResults& seed : bySeed) seeds.push_back(&seed);
  // The sort must be stable: bySeed comes in the order of the values, and ties keep it.
  std::stable_sort(seeds.begin(), seeds.end(),
                   [](const SeedResults* a, const SeedResults* b) { return a->games > b->games; });
  std::string line = "By seed:";
  for (std::size_t i = 0; i < seeds.size() && i < seedsNamed; ++i) {
    const SeedResults& seed = *seeds[i];
    line += (i == 0 ? " " : ", ") + seedText(seed.seed) + " won " + std::to_string(seed.won) +
            " of " + std::to_string(seed.games);
    // The games counted after "of" include those left, so the remark explains why wins and losses
    // may not add up to them.
    if (seed.left > 0) line += " (" + std::to_string(seed.left) + " left)";
  }
  // With 8 seeds, 5 are named and the line ends in ", and 3 more seeds".
  if (seeds.size() > seedsNamed) {
    line +=
        ", and " + count(static_cast<int>(seeds.size() - seedsNamed), "more seed", "more seeds");
  }
  return line;
}

}  // namespace

std::string luckWords(double luck) {
  // The rounded text decides the wording: 0.04 reads as just as good, and 0.96 becomes "1.0
  // battle" in the singular. Better or worse comes from the sign of the unrounded luck.
  const std::string amount = oneDecimal(std::abs(luck));
  if (amount == "0.0") return "your dice were just as good as expected";
  return "your dice were " + amount + (amount == "1.0" ? " battle " : " battles ") +
         (luck > 0 ? "better" : "worse") + " than expected";
}

std::vector<std::string> statisticsWords(const Statistics& s,
                                         const std::optional<DiceLuck>& thisGame) {
  std::vector<std::string> lines;
  lines.push_back("Your games: " + std::to_string(s.games) + " (" + std::to_string(s.won) +
                  " won, " + std::to_string(s.lostToSoviet + s.lostToMarket) + " lost, " +
                  std::to_string(s.left) + " left)");
  if (s.lostToSoviet + s.lostToMarket > 0) {
    lines.push_back("Lost to " + std::string(namesOf(Side::sovietBlock).title) + " " +
                    std::to_string(s.lostToSoviet) + ", " +
                    std::string(namesOf(Side::commonMarket).title) + " " +
                    std::to_string(s.lostToMarket));
  }
  // computeStatistics sets the rate and its interval together, but both are tested because both
  // are read.
  if (s.winRate && s.winRateInterval) {
    lines.push_back("Win rate " + percent(*s.winRate) +
                    " (95 %: " + percent(s.winRateInterval->low) + " to " +
                    percent(s.winRateInterval->high) + ")");
  }
  if (s.fewestCyclesToWin && s.medianCyclesToWin) {
    lines.push_back("Cycles to a win: fewest " + std::to_string(*s.fewestCyclesToWin) +
                    ", median " + oneDecimal(*s.medianCyclesToWin));
  }
  if (s.finished() > 0) {
    lines.push_back("Wins in a row: " + std::to_string(s.currentStreak) + " now, " +
                    std::to_string(s.bestStreak) + " at best");
    // Wins over time: the latest finished games, oldest first, W won and L lost.
    std::string results;
    std::string cycles;
    // The sizes are unsigned, so the subtraction is made only when it cannot wrap. With 25
    // finished games it starts at index 5 and shows the last 20.
    const std::size_t from =
        s.finishedGames.size() > chartGames ? s.finishedGames.size() - chartGames : 0;
    for (std::size_t i = from; i < s.finishedGames.size(); ++i) {
      results += s.finishedGames[i].won ? "W" : "L";
      // Only wins add a number, so the numbers match the W letters in order: a win in 12, a loss,
      // then a win in 20 give "WLW" and "12 20".
      if (s.finishedGames[i].won) {
        if (!cycles.empty()) cycles += ' ';
        cycles += std::to_string(s.finishedGames[i].cycles);
      }
    }
    lines.push_back("Results, oldest first: " + results);
    // The shown games may all be losses, and then there is no list to print.
    if (!cycles.empty()) lines.push_back("Cycles per win: " + cycles);
  }
  if (!s.bySeed.empty()) lines.push_back(bySeedLine(s.bySeed));
  if (thisGame) {
    std::string luck = luckWords(thisGame->luck());
    // Every wording of luckWords begins with "your", so replacing the first letter is enough to
    // start a sentence.
    luck[0] = 'Y';
    lines.push_back(luck + " this game (" + count(thisGame->battles, "battle", "battles") + ")");
  }
  // Between games, the luck of them all (at the end, this game's is the one to read).
  if (!thisGame && s.games > 0) {
    lines.push_back("Over all your games " + luckWords(s.luck.luck()));
  }
  return lines;
}

// A start shorter than 16 characters has no full date and minute to cut out, so the time is then
// left off and the rest still reads as a sentence.
std::string entryWords(const GameEntry& entry) {
  std::string words = "Seed ";
  if (entry.seed) {
    words += seedText(*entry.seed);
  } else {
    words += "not given";
  }
  // "2027-01-03T20:11:35Z" as "2027-01-03 20:11".
  if (entry.start.size() >= 16)
    words += ", " + entry.start.substr(0, 10) + " " + entry.start.substr(11, 5);
  words += ": ";
  if (!entry.winner) {
    words += "left in cycle " + std::to_string(entry.cycles);
  } else if (*entry.winner == Side::human) {
    words += "you won in cycle " + std::to_string(entry.cycles);
  } else {
    words += "the " + std::string(namesOf(*entry.winner).title) + " won in cycle " +
             std::to_string(entry.cycles);
  }
  return words;
}

}  // namespace conquest
