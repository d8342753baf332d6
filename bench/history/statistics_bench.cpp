// What the statistics of a history cost: every game's keys are played out again headless to hear
// the luck of the human's dice, so a history's statistics cost about one headless game per game
// kept. Reported per game of the history.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "history/statistics.hpp"
#include "scripted_human.hpp"
#include "session/key_script.hpp"

namespace conquest::bench {
namespace {

// A history of `games` games: the scripted human's games of seeds 0, 1, ... played to their end.
std::vector<GameEntry> scriptedHistory(int games) {
  std::vector<GameEntry> entries;
  for (int seed = 0; seed < games; ++seed) {
    std::vector<Key> keys;
    ScriptedHuman player(static_cast<unsigned>(seed));
    player.recordInto(&keys);
    const auto game = std::make_unique<Game>(player);
    playScriptedGame(*game, player, 1000);
    GameEntry entry;
    entry.id = std::to_string(seed);
    entry.start = entry.id;
    for (const Key key : keys) entry.keys += formatKey(key);
    entry.cycles = game->cyclesBegun;
    entries.push_back(std::move(entry));
  }
  return entries;
}

void statisticsOfAHistory(benchmark::State& state) {
  const std::vector<GameEntry> entries = scriptedHistory(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const Statistics statistics = computeStatistics(entries);
    benchmark::DoNotOptimize(statistics.luck.battles);
  }
  state.counters["time/game"] =
      benchmark::Counter(static_cast<double>(state.iterations() * entries.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(statisticsOfAHistory)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace conquest::bench
