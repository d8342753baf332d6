// game_rate: whole games of the scripted human per second, played in-process one after another,
// for comparing the same code built natively and for node (bench/web_figures.sh runs both), and
// for the same games on several cores at once.
//
//   game_rate [SECONDS [THREADS]]   plays seeds 0, 1, 2, ... for about SECONDS (default 3) on
//                                   THREADS threads (default 1), each game in its own Game, and
//                                   prints "games N seconds S games/s R"
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>
#include <version>

#include "scripted_human.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Stalemates (about 1 in 40 seeds) play 10,000 cycles; a limit of 1,000 keeps every game short
// and the same in both builds.
constexpr int maxCycles = 1000;

// Plays the seeds first, first + step, ... until `seconds` have passed since `start`; returns how
// many games were played. Nothing is shared with the other threads.
unsigned long playFor(double seconds, Clock::time_point start, unsigned first, unsigned step) {
  unsigned long games = 0;
  for (unsigned seed = first; std::chrono::duration<double>(Clock::now() - start).count() < seconds;
       seed += step) {
    conquest::bench::ScriptedHuman player(seed % 256);
    const auto game = std::make_unique<conquest::Game>(player);
    conquest::bench::playScriptedGame(*game, player, maxCycles);
    ++games;
  }
  return games;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  const int threads = argc > 2 ? std::atoi(argv[2]) : 1;
  if (argc > 3 || !(seconds > 0 && seconds < 3600) || threads < 1 || threads > 256) {
    std::fprintf(stderr, "usage: game_rate [SECONDS [THREADS]] (THREADS 1 to 256)\n");
    return 2;
  }
  const Clock::time_point start = Clock::now();
  unsigned long games = 0;
  if (threads == 1) {
    games = playFor(seconds, start, 0, 1);
  } else {
#ifdef __cpp_lib_jthread
    std::vector<unsigned long> played(static_cast<std::size_t>(threads));
    {
      std::vector<std::jthread> workers;
      for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&played, t, threads, seconds, start] {
          played[static_cast<std::size_t>(t)] =
              playFor(seconds, start, static_cast<unsigned>(t), static_cast<unsigned>(threads));
        });
      }
    }  // joined here
    for (const unsigned long count : played) games += count;
#else
    // The browser build has no threads.
    std::fprintf(stderr, "game_rate: this build plays on one thread only\n");
    return 2;
#endif
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("games %lu seconds %.3f games/s %.0f\n", games, elapsed,
              static_cast<double>(games) / elapsed);
  return 0;
}
