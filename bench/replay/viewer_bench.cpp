// What the viewer's End and "at once" cost on a whole game: the work of each (the frames passed
// and the game replayed to the frame shown), and the time a front end waits on the replay's own
// clock before the end is shown ("clock ms"), which for "at once" is what a player sees.

#include <benchmark/benchmark.h>

#include <vector>

#include "replay/replay_controller.hpp"
#include "scripted_human.hpp"

namespace conquest::bench {
namespace {

const std::vector<Key>& gameKeys() {
  static const std::vector<Key> keys = scriptedGameKeys(0);
  return keys;
}

// From the start to the end, by End or played at once: the front end's loop advances the replay
// each time its next frame is due, on a clock that jumps to that time.
void toTheEnd(benchmark::State& state, bool playedAtOnce) {
  double clock = 0;
  double cycles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ReplayController replay(gameKeys());
    state.ResumeTiming();
    double now = 0;
    if (playedAtOnce) {
      replay.apply(ReplayCommand::atOnce, now);
      replay.apply(ReplayCommand::playOrPause, now);
      while (const std::optional<double> due = replay.nextDue()) {
        now = *due;
        replay.advance(now);
      }
    } else {
      replay.apply(ReplayCommand::end, now);
    }
    benchmark::DoNotOptimize(replay.game().screen.picture().version());
    clock += now;
    cycles += replay.game().cyclesBegun;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["clock ms"] = clock / runs;
  state.counters["cycles"] = cycles / runs;
  state.counters["keys"] = static_cast<double>(gameKeys().size());
}
BENCHMARK_CAPTURE(toTheEnd, byEnd, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(toTheEnd, playedAtOnce, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace conquest::bench
