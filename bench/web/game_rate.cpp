// game_rate: whole games of the scripted human per second, played in-process one after another,
// for comparing the same code built natively and for node (bench/web_figures.sh runs both).
//
//   game_rate [SECONDS]   plays seeds 0, 1, 2, ... for about SECONDS (default 3) and prints
//                         "games N seconds S games/s R"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "scripted_human.hpp"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  if (!(seconds > 0 && seconds < 3600)) {
    std::fprintf(stderr, "usage: game_rate [SECONDS]\n");
    return 2;
  }
  // Stalemates (about 1 in 40 seeds) play 10,000 cycles; a limit of 1,000 keeps every game short
  // and the same in both builds.
  constexpr int maxCycles = 1000;
  const Clock::time_point start = Clock::now();
  unsigned long games = 0;
  double elapsed = 0;
  for (unsigned seed = 0; elapsed < seconds; ++seed) {
    conquest::bench::ScriptedHuman player(seed % 256);
    const auto game = std::make_unique<conquest::Game>(player);
    conquest::bench::playScriptedGame(*game, player, maxCycles);
    ++games;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  std::printf("games %lu seconds %.3f games/s %.0f\n", games, elapsed,
              static_cast<double>(games) / elapsed);
  return 0;
}
