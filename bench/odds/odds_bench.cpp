// The exact odds of an attack fought to the end, which the window's panel and the page compute
// whenever a player considers an attack: under 50 ms for any counts from 1 to 1500. The largest
// equal counts and the counts whose rare outcome needs a second, tilted battle are the hard cases.

#include <benchmark/benchmark.h>

#include "odds/battle_odds.hpp"

namespace {

void battleOdds(benchmark::State& state) {
  const auto attackers = static_cast<double>(state.range(0));
  const auto defenders = static_cast<double>(state.range(1));
  for (auto _ : state) {
    const conquest::BattleOdds odds = conquest::battleOdds(attackers, defenders);
    benchmark::DoNotOptimize(odds.win);
  }
}
BENCHMARK(battleOdds)
    ->Args({9, 4})
    ->Args({60, 60})
    ->Args({1, 1500})
    ->Args({1500, 1})
    ->Args({1500, 1100})
    ->Args({1500, 1500})
    ->Args({1500, 1300})
    ->Args({1500, 900})
    ->Args({1000, 1500})
    ->Unit(benchmark::kMillisecond);

}  // namespace
