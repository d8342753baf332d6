// The floor under a whole game: the random draws it makes, one after another in a tight loop.
// Each draw waits on the state the one before left, as in play, so this is the latency the game
// cannot go below however the rest of its work is arranged.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "random/random.hpp"

namespace conquest::bench {
namespace {

// About as many draws as one of the scripted victories makes (the deal, the starting armies and
// every die of every battle).
constexpr int drawsAGame = 6137;

// One game's draws as dice, summed so that none can be left out.
void dependentDraws(benchmark::State& state) {
  RandomGenerator random;
  for (auto _ : state) {
    float sum = 0;
    for (int k = 0; k < drawsAGame; ++k) sum += dieOf(random.nextNumerator());
    benchmark::DoNotOptimize(sum);
  }
  state.counters["draws"] = drawsAGame;
}
BENCHMARK(dependentDraws)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace conquest::bench
