#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "computer/computer_turn.hpp"
#include "computer/survey.hpp"
#include "play/play.hpp"
#include "scripted_human.hpp"

namespace conquest {
namespace {

// A terminal that shows nothing and never waits: a computer turn needs no key.
class SilentTerminal : public Terminal {
 public:
  void present(const Picture&) override {}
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
  ComputerState computer;
  for (auto _ : state) {
    surveyAttacks(computer, world, Side::sovietBlock);
    focusContinent(computer, world, Side::sovietBlock);
    benchmark::DoNotOptimize(computer.plannedAttack);
  }
}
BENCHMARK(surveyAndFocus);

// 256 positions met at the pauses of 64 scripted games, spread evenly over them: what the
// computer surveys in play, too many for a branch predictor to learn.
const std::vector<WorldTable>& worldsInPlay() {
  static const std::vector<WorldTable> worlds = [] {
    std::vector<WorldTable> found;
    for (unsigned seed = 0; seed < 64; ++seed) {
      bench::ScriptedHuman player(seed);
      player.collectWorldsInto(&found);
      const auto game = std::make_unique<Game>(player);
      bench::playScriptedGame(*game, player, 1000);
    }
    constexpr std::size_t kept = 256;
    std::vector<WorldTable> spread;
    for (std::size_t i = 0; i < kept; ++i) spread.push_back(found[i * found.size() / kept]);
    return spread;
  }();
  return worlds;
}

// Each benchmark below brings the next position's owners and armies into one world table before
// its work, as play changes them in the game's one table: `copyPositionInPlay` times that alone.
struct Positions {
  const std::vector<WorldTable>& worlds = worldsInPlay();
  WorldTable world = worlds.front();
  std::size_t next = 0;

  const WorldTable& advance() {
    world.cell[ownerSlot] = worlds[next].cell[ownerSlot];
    world.cell[armiesSlot] = worlds[next].cell[armiesSlot];
    if (++next == worlds.size()) next = 0;
    benchmark::DoNotOptimize(world);
    return world;
  }
};

void copyPositionInPlay(benchmark::State& state) {
  Positions positions;
  for (auto _ : state) benchmark::DoNotOptimize(positions.advance());
}
BENCHMARK(copyPositionInPlay);

// The survey and then the focus, as the computer turn plans an attack: for the Soviet Block, then
// for the Common Market, on each position in turn.
void planAttackInPlay(benchmark::State& state) {
  Positions positions;
  ComputerState computer;
  for (auto _ : state) {
    const WorldTable& world = positions.advance();
    for (const Side side : {Side::sovietBlock, Side::commonMarket}) {
      planAttack(computer, world, side);
      benchmark::DoNotOptimize(computer.plannedAttack);
    }
  }
}
BENCHMARK(planAttackInPlay);

}  // namespace
}  // namespace conquest
