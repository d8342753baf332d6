/*
 * Adds up a history's games into totals, streaks, results by seed, cycles to a win and the luck of
 * the dice, and writes them as JSON. One pass over the entries gathers the counts; the rates, the
 * median and the seed order follow once it is over. The order of the entries matters, as streaks
 * and the last game's luck depend on it. Luck is not stored in an entry, so each entry's keys are
 * played out again, which makes this far more work than counting.
 */
#include "history/statistics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "compat/bit_cast.hpp"
#include "report/dump.hpp"
#include "session/key_script.hpp"

namespace conquest {

namespace {

using StatisticsJson = nlohmann::ordered_json;

// The normal quantile of 97.5 %: a two-sided 95 % interval.
constexpr double z95 = 1.959963984540054;

// Seeds in the order of their values, -0 just before 0 (it is a seed of its own: its bits differ).
bool seedBefore(float a, float b) {
  // 0 and -0 compare equal, so the sign bit decides between them; equal seeds give false both
  // ways, as std::sort requires.
  if (a != b) return a < b;
  return std::signbit(a) && !std::signbit(b);
}

StatisticsJson optionalNumber(const std::optional<double>& value) {
  return value ? StatisticsJson(*value) : StatisticsJson(nullptr);
}

StatisticsJson luckJson(const DiceLuck& luck) {
  StatisticsJson json = StatisticsJson::object();
  json["battles"] = luck.battles;
  json["expectedWins"] = luck.expected;
  json["wins"] = luck.got;
  json["luck"] = luck.luck();
  return json;
}

}  // namespace

// Each call raises games and exactly one of the other counts, so games stays equal to finished()
// plus left.
void Results::add(const std::optional<Side>& winner) {
  games += 1;
  if (!winner) {
    left += 1;
  } else if (*winner == Side::human) {
    won += 1;
  } else {
    (*winner == Side::sovietBlock ? lostToSoviet : lostToMarket) += 1;
  }
}

// Successes must lie within 0 to trials, or the square root could be taken of a negative number.
// The interval stays wide for few games: 1 success in 1 trial gives about 0.207 to 1, not 1 to 1.
std::optional<Interval> wilsonInterval(int successes, int trials) {
  if (trials <= 0) return std::nullopt;
  const double n = trials;
  const double p = successes / n;
  const double z2 = z95 * z95;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z95 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  // No success (or no failure) puts that end at 0 (or 1) exactly, where rounding would not.
  return Interval{successes == 0 ? 0.0 : std::max(0.0, centre - half),
                  successes == trials ? 1.0 : std::min(1.0, centre + half)};
}

Statistics computeStatistics(const std::vector<GameEntry>& entries) {
  Statistics result;
  std::vector<int> winCycles;
  int streak = 0;
  for (const GameEntry& entry : entries) {
    result.add(entry.winner);
    // An empty winner compares unequal to a side, so a left game gives false here and is then kept
    // out of the streak by the test below. Won, left, won, lost ends with a best streak of 2 and a
    // current one of 0.
    const bool won = entry.winner == Side::human;
    if (entry.winner) {
      result.finishedGames.push_back({entry.end, won, entry.cycles});
      streak = won ? streak + 1 : 0;
      result.bestStreak = std::max(result.bestStreak, streak);
      if (won) winCycles.push_back(entry.cycles);
    }
    if (entry.seed) {
      // Seeds are matched by their bits, as a plain comparison would merge 0 and -0 into one
      // group.
      auto seed = std::find_if(result.bySeed.begin(), result.bySeed.end(), [&](const auto& s) {
        return bitCast<std::uint32_t>(s.seed) == bitCast<std::uint32_t>(*entry.seed);
      });
      if (seed == result.bySeed.end()) {
        result.bySeed.emplace_back();
        // Growing the vector may move its elements, so the iterator is taken afresh after the
        // append.
        seed = result.bySeed.end() - 1;
        seed->seed = *entry.seed;
      }
      seed->add(entry.winner);
    }
    // A line read from the history holds a key script; one that is not (made by hand) has no
    // battles to hear.
    std::vector<Key> keys;
    try {
      keys = parseKeyScript(entry.keys);
    } catch (const KeyScriptError&) {
      keys.clear();
    }
    // After a failed parse the keys are empty, so the entry still goes through here and counts as
    // the last game if it is the last.
    const DiceLuck luck = summarizeGame(keys).luck;
    result.luck += luck;
    // Overwritten on every pass, so the last entry's luck remains, also when that game was left.
    result.lastGameLuck = luck;
  }
  result.currentStreak = streak;
  // Without a finished game there is nothing to divide by, and both values stay empty.
  if (result.finished() > 0) {
    result.winRate = static_cast<double>(result.won) / result.finished();
    result.winRateInterval = wilsonInterval(result.won, result.finished());
  }
  if (!winCycles.empty()) {
    std::sort(winCycles.begin(), winCycles.end());
    result.fewestCyclesToWin = winCycles.front();
    // The upper middle of the sorted counts: for 12, 20, 31 and 40 it is index 2, and the median
    // is (20 + 31) / 2.0 = 25.5. Dividing by 2.0 keeps the half.
    const std::size_t middle = winCycles.size() / 2;
    result.medianCyclesToWin = winCycles.size() % 2 == 1
                                   ? winCycles[middle]
                                   : (winCycles[middle - 1] + winCycles[middle]) / 2.0;
  }
  // Until here the groups stand in the order their seeds first appeared. No two share the same
  // bits, so an unstable sort is enough.
  std::sort(result.bySeed.begin(), result.bySeed.end(),
            [](const SeedResults& a, const SeedResults& b) { return seedBefore(a.seed, b.seed); });
  return result;
}

// Values that do not exist are written as null, so a reader finds the same keys for every history,
// an empty one included.
std::string formatStatistics(const Statistics& statistics) {
  StatisticsJson json = StatisticsJson::object();
  json["games"] = statistics.games;
  json["finished"] = statistics.finished();
  json["won"] = statistics.won;
  json["lost"] = {{"sovietBlock", statistics.lostToSoviet},
                  {"commonMarket", statistics.lostToMarket}};
  json["left"] = statistics.left;
  json["winRate"] = optionalNumber(statistics.winRate);
  json["winRateInterval"] = statistics.winRateInterval
                                ? StatisticsJson::array({statistics.winRateInterval->low,
                                                         statistics.winRateInterval->high})
                                : StatisticsJson(nullptr);
  json["fewestCyclesToWin"] =
      statistics.fewestCyclesToWin ? StatisticsJson(*statistics.fewestCyclesToWin) : nullptr;
  json["medianCyclesToWin"] = optionalNumber(statistics.medianCyclesToWin);
  json["currentStreak"] = statistics.currentStreak;
  json["bestStreak"] = statistics.bestStreak;
  StatisticsJson seeds = StatisticsJson::array();
  for (const SeedResults& seed : statistics.bySeed) {
    // A braced list of pairs that each begin with a text becomes a JSON object, not an array.
    seeds.push_back(
        {{"seed", written(seed.seed)},
         {"games", seed.games},
         {"won", seed.won},
         {"lost", {{"sovietBlock", seed.lostToSoviet}, {"commonMarket", seed.lostToMarket}}},
         {"left", seed.left}});
  }
  json["bySeed"] = std::move(seeds);
  StatisticsJson finished = StatisticsJson::array();
  for (const FinishedGame& game : statistics.finishedGames) {
    finished.push_back({{"end", game.end}, {"won", game.won}, {"cycles", game.cycles}});
  }
  json["finishedGames"] = std::move(finished);
  json["luck"] = luckJson(statistics.luck);
  json["lastGameLuck"] =
      statistics.lastGameLuck ? luckJson(*statistics.lastGameLuck) : StatisticsJson(nullptr);
  return json.dump();
}

}  // namespace conquest
