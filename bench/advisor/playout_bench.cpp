// The advisor's playouts from mid-game positions: one core, every core, and the advice at a
// question brought to 2 points on 2 cores.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "advisor/advisor.hpp"
#include "advisor/policy_game.hpp"

// Every allocation of the benchmark program is counted, to show that a playout makes none.
namespace {
std::atomic<std::uint64_t> allocations{0};
}  // namespace

// Replacing the allocation functions pairs malloc with free here, which GCC takes for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace conquest::advisor {
namespace {

// The positions: the first question of cycle 10 in the policy's games from seeds 1 up, the first
// 64 games that get there with the human still in play.
const std::vector<Position>& midGamePositions() {
  static const std::vector<Position> positions = [] {
    std::vector<Position> found;
    for (std::int64_t seed = 1; found.size() < 64; ++seed) {
      const PolicyGame game = playPolicyGame(seed, 1000);
      for (const AskedQuestion& asked : game.questions) {
        if (asked.cycle != 10) continue;
        std::string why;
        if (std::optional<Position> position =
                positionOf(std::span<const Key>(game.keys.data(), asked.keysBefore), why)) {
          found.push_back(std::move(*position));
        }
        break;
      }
    }
    return found;
  }();
  return positions;
}

// Positions whose outcome is most open, where the advice needs the most playouts: mid-game
// positions whose policy's chance, from 64 playouts, lies between 0.3 and 0.7.
const std::vector<Position>& contestedPositions() {
  static const std::vector<Position> positions = [] {
    std::vector<Position> found;
    Playground playground;
    for (std::int64_t seed = 1; found.size() < 8; ++seed) {
      const PolicyGame game = playPolicyGame(seed, 1000);
      for (const AskedQuestion& asked : game.questions) {
        if (asked.cycle < 8 || asked.question != Question::placement) continue;
        std::string why;
        std::optional<Position> position =
            positionOf(std::span<const Key>(game.keys.data(), asked.keysBefore), why);
        if (!position) break;
        const Answer policy = candidatesAt(*position).front();
        int wins = 0;
        for (int i = 0; i < 64; ++i) wins += playground.play(*position, policy, seedFor(3, i)).won;
        if (wins >= 19 && wins <= 45) found.push_back(std::move(*position));
        break;
      }
    }
    return found;
  }();
  return positions;
}

// One playout after another, each from the next position with its policy's answer.
void playoutsOnOneCore(benchmark::State& state) {
  const std::vector<Position>& positions = midGamePositions();
  std::vector<Answer> answers;
  for (const Position& position : positions) answers.push_back(candidatesAt(position).front());
  Playground playground;
  std::uint64_t index = 0;
  std::uint64_t cycles = 0;
  const std::uint64_t allocationsBefore = allocations.load();
  for (auto _ : state) {
    const std::size_t p = index % positions.size();
    const PlayoutResult result = playground.play(positions[p], answers[p], seedFor(1, index));
    benchmark::DoNotOptimize(result);
    cycles += static_cast<std::uint64_t>(result.cycles - positions[p].atQuestion.cyclesBegun);
    ++index;
  }
  state.counters["playouts/s"] =
      benchmark::Counter(static_cast<double>(index), benchmark::Counter::kIsRate);
  state.counters["cycles/playout"] = static_cast<double>(cycles) / static_cast<double>(index);
  state.counters["allocations/playout"] =
      static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(index);
}
BENCHMARK(playoutsOnOneCore)->Unit(benchmark::kMicrosecond);

// 256 playouts of every candidate at each of 8 positions, on `threads` threads (0: every core).
void playoutsOnThreads(benchmark::State& state) {
  const std::vector<Position>& positions = midGamePositions();
  const auto threads = static_cast<unsigned>(state.range(0));
  std::uint64_t playouts = 0;
  for (auto _ : state) {
    for (std::size_t p = 0; p < 8; ++p) {
      Advisor advisor(positions[p], 1, threads);
      advisor.refine(256);
      playouts += 256 * advisor.candidates().size();
    }
  }
  state.counters["playouts/s"] =
      benchmark::Counter(static_cast<double>(playouts), benchmark::Counter::kIsRate);
  state.counters["threads"] = threads == 0 ? std::thread::hardware_concurrency() : threads;
}
BENCHMARK(playoutsOnThreads)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The advice at a contested question from nothing to every candidate within 2 points, on 2
// cores: the time it takes, the playouts it needed and the widest half-interval it reached.
void adviceToTwoPointsOnTwoCores(benchmark::State& state) {
  const std::vector<Position>& positions = contestedPositions();
  std::size_t p = 0;
  double widest = 0;
  std::uint64_t playouts = 0;
  std::uint64_t advices = 0;
  std::uint64_t candidates = 0;
  for (auto _ : state) {
    Advisor advisor(positions[p++ % positions.size()], 7, 2);
    advisor.refineFor(std::chrono::seconds(10), 0.02);
    candidates += advisor.candidates().size();
    for (const Estimate& estimate : advisor.estimates()) {
      widest = std::max(widest, (estimate.chance.high - estimate.chance.low) / 2);
      playouts += estimate.chance.playouts;
    }
    ++advices;
  }
  state.counters["widest/2"] = widest;
  state.counters["candidates"] = static_cast<double>(candidates) / static_cast<double>(advices);
  state.counters["playouts/advice"] = static_cast<double>(playouts) / static_cast<double>(advices);
}
BENCHMARK(adviceToTwoPointsOnTwoCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// What the advice reaches in one second on 2 cores at a contested question.
void adviceInOneSecondOnTwoCores(benchmark::State& state) {
  const std::vector<Position>& positions = contestedPositions();
  std::size_t p = 0;
  double widest = 0;
  for (auto _ : state) {
    Advisor advisor(positions[p++ % positions.size()], 7, 2);
    advisor.refineFor(std::chrono::seconds(1), 0.0);
    for (const Estimate& estimate : advisor.estimates()) {
      widest = std::max(widest, (estimate.chance.high - estimate.chance.low) / 2);
    }
  }
  state.counters["widest/2"] = widest;
}
BENCHMARK(adviceInOneSecondOnTwoCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

}  // namespace
}  // namespace conquest::advisor
