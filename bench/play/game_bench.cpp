// Whole headless games and whole computer turns, played in-process by the scripted human of
// scripted_human.hpp: the cost of the game itself, with no process, no key script and no output.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "computer/computer_turn.hpp"
#include "human/human_turn.hpp"
#include "screen/board.hpp"
#include "scripted_human.hpp"

namespace conquest::bench {
namespace {

constexpr std::size_t gameCount = 256;  // the games of one round

// The first 256 seeds from 0 whose scripted game ends in a victory. The others (about 1 in 40)
// end in a stalemate: the human's one country is too strong to attack and the computer powers
// leave it alone until the cycle limit; wholeGameToCycleLimit measures one of those.
const std::vector<unsigned>& victorySeeds() {
  static const std::vector<unsigned> seeds = [] {
    std::vector<unsigned> found;
    for (unsigned seed = 0; found.size() < gameCount; ++seed) {
      ScriptedHuman player(seed);
      const auto game = std::make_unique<Game>(player);
      if (playScriptedGame(*game, player, 1000).outcome.ending == Ending::victory) {
        found.push_back(seed);
      }
    }
    return found;
  }();
  return seeds;
}

// The games played by one benchmark, reported per game.
struct GameCounts {
  std::uint64_t games = 0, keys = 0, cycles = 0;

  void add(const ScriptedGame& played) {
    benchmark::DoNotOptimize(played);
    ++games;
    keys += played.keys;
    cycles += static_cast<std::uint64_t>(played.cycles);
  }

  void report(benchmark::State& state) const {
    const auto perGame = [&](std::uint64_t total) {
      return static_cast<double>(total) / static_cast<double>(games);
    };
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["keys/game"] = perGame(keys);
    state.counters["cycles/game"] = perGame(cycles);
  }
};

// One whole game from the seed prompt to the victory, in a fresh Game as a headless run makes it.
void wholeGame(benchmark::State& state) {
  const std::vector<unsigned>& seeds = victorySeeds();
  std::size_t next = 0;
  GameCounts tally;
  for (auto _ : state) {
    ScriptedHuman player(seeds[next]);
    const auto game = std::make_unique<Game>(player);
    tally.add(playScriptedGame(*game, player));
    next = (next + 1) % seeds.size();
  }
  tally.report(state);
}
BENCHMARK(wholeGame)->Unit(benchmark::kMicrosecond);

// A listener that takes in every report, as a message log would, without keeping it.
class CountingObserver final : public Observer {
 public:
  void entryChanged(EntryId, std::string_view text) override { characters += text.size(); }
  void entryEnds(EntryId, std::string_view text) override { characters += text.size(); }
  void exchange(float, float) override { ++reports; }
  void asks(Question) override { ++reports; }
  std::uint64_t characters = 0, reports = 0;
};

// The same games heard by a listener: what the reports cost when somebody listens. wholeGame is
// the same games with nobody listening.
void wholeGameHeard(benchmark::State& state) {
  const std::vector<unsigned>& seeds = victorySeeds();
  std::size_t next = 0;
  GameCounts tally;
  CountingObserver listener;
  for (auto _ : state) {
    ScriptedHuman player(seeds[next]);
    const auto game = std::make_unique<Game>(player, &listener);
    tally.add(playScriptedGame(*game, player));
    next = (next + 1) % seeds.size();
  }
  benchmark::DoNotOptimize(listener.characters + listener.reports);
  tally.report(state);
}
BENCHMARK(wholeGameHeard)->Unit(benchmark::kMicrosecond);

// The same games in one Game made once and rebuilt in place: play alone, without allocating and
// first touching the game's large state.
void wholeGameReusedState(benchmark::State& state) {
  const std::vector<unsigned>& seeds = victorySeeds();
  std::size_t next = 0;
  GameCounts tally;
  ScriptedHuman player(0);
  const auto storage = std::make_unique<Game>(player);
  for (auto _ : state) {
    player.start(seeds[next]);
    std::destroy_at(storage.get());
    Game* game = std::construct_at(storage.get(), player);
    tally.add(playScriptedGame(*game, player));
    next = (next + 1) % seeds.size();
  }
  tally.report(state);
}
BENCHMARK(wholeGameReusedState)->Unit(benchmark::kMicrosecond);

// A stalemate game (seed 7): the human keeps one country, nobody wins, and the run stops when the
// 10,000th cycle is over.
void wholeGameToCycleLimit(benchmark::State& state) {
  GameCounts tally;
  for (auto _ : state) {
    ScriptedHuman player(7);
    const auto game = std::make_unique<Game>(player);
    tally.add(playScriptedGame(*game, player));
  }
  tally.report(state);
}
BENCHMARK(wholeGameToCycleLimit)->Unit(benchmark::kMillisecond);

// The same stalemate cut at 100, 1,000 and 10,000 cycles: games of 1, 10 and 100 times a length,
// whose cost a cycle shows whether anything grows with the game.
void stalemateOfCycles(benchmark::State& state) {
  const auto cycles = static_cast<int>(state.range(0));
  GameCounts tally;
  for (auto _ : state) {
    ScriptedHuman player(7);
    const auto game = std::make_unique<Game>(player);
    tally.add(playScriptedGame(*game, player, cycles));
  }
  tally.report(state);
  state.counters["cycles/s"] =
      benchmark::Counter(static_cast<double>(tally.cycles), benchmark::Counter::kIsRate);
}
BENCHMARK(stalemateOfCycles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Only making and dropping the Game: the part of wholeGame that is not play.
void makeGame(benchmark::State& state) {
  ScriptedHuman player(0);
  for (auto _ : state) {
    auto game = std::make_unique<Game>(player);
    benchmark::DoNotOptimize(game.get());
  }
}
BENCHMARK(makeGame)->Unit(benchmark::kMicrosecond);

// One board as a headless game draws it: the clear and the recorded snapshot.
void drawBoardRecorded(benchmark::State& state) {
  ScriptedHuman player(0);
  const auto game = std::make_unique<Game>(player);
  loadWorldData(game->world);
  dealCountries(game->world, game->random);
  countTallies(game->world, game->tally);
  placeStartingArmies(game->world, game->random);
  for (auto _ : state) {
    drawBoard(*game);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(drawBoardRecorded);

// The game state a computer turn reads and changes, saved so that the same turn can be replayed.
struct Position {
  RandomGenerator random;
  WorldTable world;
  SideTally tally;
  BattleState battle;
  ComputerState computer;
  float reinforcementPool = 0;
};

Position save(const Game& game) {
  return {game.random, game.world, game.tally, game.battle, game.computer, game.reinforcementPool};
}

void restore(Game& game, const Position& position) {
  game.random = position.random;
  game.world = position.world;
  game.tally = position.tally;
  game.battle = position.battle;
  game.computer = position.computer;
  game.reinforcementPool = position.reinforcementPool;
}

// A whole computer turn where the power first plays in each seed's game (after the first human
// turn, and for the Common Market after the Soviet Block's turn too), one seed after another.
// Each replay restores the position and begins the cycle's board, as the turn cycle does.
void computerTurnBench(benchmark::State& state, const SideProfile& profile) {
  std::vector<Position> positions;
  for (const unsigned seed : victorySeeds()) {
    ScriptedHuman player(seed);
    const auto game = std::make_unique<Game>(player);
    player.watch(*game);
    startUp(*game);
    drawBoard(*game);
    humanTurn(*game);
    // The Common Market plays after the Soviet Block in a cycle.
    if (profile.side == Side::commonMarket) computerTurn(*game, sovietBlockProfile);
    positions.push_back(save(*game));
  }
  ScriptedHuman player(0);
  const auto game = std::make_unique<Game>(player);
  player.watch(*game);
  game->speed = fastGame;
  std::size_t next = 0;
  for (auto _ : state) {
    restore(*game, positions[next]);
    drawBoard(*game);
    computerTurn(*game, profile);
    benchmark::ClobberMemory();
    next = (next + 1) % positions.size();
  }
}
BENCHMARK_CAPTURE(computerTurnBench, sovietBlock, sovietBlockProfile);
BENCHMARK_CAPTURE(computerTurnBench, commonMarket, commonMarketProfile);

}  // namespace
}  // namespace conquest::bench
