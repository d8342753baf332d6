// What stepping through a replay costs: a seek (a fresh game replayed headless to a frame, with
// and without the message log the viewer's panel reads), reported per turn cycle replayed, and
// the one headless pass that indexes a script's frames.

#include <benchmark/benchmark.h>

#include <vector>

#include "replay/replay_frames.hpp"
#include "replay/replay_seek.hpp"
#include "report/message_log.hpp"
#include "scripted_human.hpp"

namespace conquest::bench {
namespace {

struct Replay {
  std::vector<Key> keys = scriptedGameKeys(0);
  ReplayFrames frames{keys};
};
const Replay& replay() {
  static const Replay made;
  return made;
}

// A seek to the last frame (the end: every cycle of the game replayed), or to the middle one.
void seek(benchmark::State& state, bool toEnd, bool withLog) {
  const Replay& r = replay();
  const ReplayFrame& frame = r.frames[toEnd ? r.frames.last() : r.frames.last() / 2];
  double cycles = 0;
  for (auto _ : state) {
    MessageLog log;
    const ReplaySeek seek(r.keys, frame, withLog ? &log : nullptr);
    benchmark::DoNotOptimize(seek.game().screen.picture().version());
    cycles += seek.game().cyclesBegun;
  }
  state.counters["cycles/seek"] = cycles / static_cast<double>(state.iterations());
  // Seconds per cycle replayed (printed with its SI prefix: "2.2u" is 2.2 us).
  state.counters["time/cycle"] =
      benchmark::Counter(cycles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(seek, toTheEnd, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(seek, toTheEndWithTheLog, true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(seek, toTheMiddleWithTheLog, false, true)->Unit(benchmark::kMicrosecond);

// The index of every frame, built once when a replay opens.
void indexFrames(benchmark::State& state) {
  const Replay& r = replay();
  for (auto _ : state) {
    const ReplayFrames frames(r.keys);
    benchmark::DoNotOptimize(frames.size());
  }
  state.counters["frames"] = static_cast<double>(r.frames.size());
  state.counters["keys"] = static_cast<double>(r.keys.size());
}
BENCHMARK(indexFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace conquest::bench
