/*
 * Times a whole computer turn, and the attack survey with its focus step alone, on an opening
 * position built from one fixed seed. Each benchmark builds that position once, before its timed
 * loop. The turn changes the game, so the loop puts back saved copies before each run, while the
 * survey is handed the same world again.
 */
#include <benchmark/benchmark.h>

#include <optional>

#include "computer/computer_turn.hpp"
#include "game/game.hpp"

namespace conquest {
namespace {

// A terminal that shows nothing and never waits: a computer turn needs no key.
class SilentTerminal : public Terminal {
 public:
  void present(const Picture&) override {}
  std::optional<Key> nextKey() override { return std::nullopt; }
  // A turn that did ask for a key would leave by this exception instead of blocking.
  Key waitKey() override { throw StopRequest{StopReason::keysExhausted}; }
  void pause(int) override {}
};

// One whole Soviet Block turn on the opening position of a fixed seed.
void wholeComputerTurn(benchmark::State& state) {
  SilentTerminal terminal;
  Game game{terminal};
  game.speed = fastGame;
  game.screen.enterGraphicsScreen();
  game.random.state = 20240611u;
  loadWorldData(game.world);
  dealCountries(game.world, game.random);
  countTallies(game.world, game.tally);
  placeStartingArmies(game.world, game.random);
  // Saved after the setup has made its draws, so each iteration replays the turn from the same
  // random state.
  const WorldTable world = game.world;
  const SideTally tally = game.tally;
  const RandomGenerator random = game.random;

  for (auto _ : state) {
    game.world = world;
    game.tally = tally;
    game.random = random;
    game.computer = ComputerState{};
    computerTurn(game, sovietBlockProfile);
    benchmark::DoNotOptimize(game.world);
  }
}
BENCHMARK(wholeComputerTurn);

void surveyAndFocus(benchmark::State& state) {
  WorldTable world;
  loadWorldData(world);
  RandomGenerator random{20240611u};
  dealCountries(world, random);
  placeStartingArmies(world, random);
  // Made once and not reset, so later iterations start from the state the previous one left.
  ComputerState computer;
  for (auto _ : state) {
    surveyAttacks(computer, world, Side::sovietBlock);
    focusContinent(computer, world, Side::sovietBlock);
    benchmark::DoNotOptimize(computer.plannedAttack);
  }
}
BENCHMARK(surveyAndFocus);

}  // namespace
}  // namespace conquest
