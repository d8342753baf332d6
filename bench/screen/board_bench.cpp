// The cost of drawing a whole board into pixels, against the cost of clearing them: the board is
// rasterised every time a window shows it, so it should stay within a few clears.

#include <benchmark/benchmark.h>

#include <memory>

#include "screen/board.hpp"
#include "screen/picture.hpp"
#include "world/world.hpp"

namespace {

conquest::BoardSnapshot openingBoard() {
  conquest::WorldTable world;
  conquest::SideTally tally;
  conquest::RandomGenerator random;
  conquest::loadWorldData(world);
  conquest::dealCountries(world, random);
  conquest::countTallies(world, tally);
  conquest::placeStartingArmies(world, random);
  return conquest::snapshotOf(world, tally);
}

void clearPixels(benchmark::State& state) {
  auto pixels = std::make_unique<conquest::PixelBuffer>();
  for (auto _ : state) {
    pixels->clear();
    benchmark::DoNotOptimize(pixels->pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(clearPixels);

// The board alone, drawn over pixels already cleared (as the picture does after its clear).
void rasterBoard(benchmark::State& state) {
  auto pixels = std::make_unique<conquest::PixelBuffer>();
  const conquest::BoardSnapshot board = openingBoard();
  pixels->clear();
  for (auto _ : state) {
    conquest::rasterBoard(*pixels, board);
    benchmark::DoNotOptimize(pixels->pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(rasterBoard);

// A board with three-digit counts everywhere: the most glyphs a board can show.
void rasterBoardLargeCounts(benchmark::State& state) {
  auto pixels = std::make_unique<conquest::PixelBuffer>();
  conquest::BoardSnapshot board = openingBoard();
  for (float& armies : board.armies) armies = 888;
  pixels->clear();
  for (auto _ : state) {
    conquest::rasterBoard(*pixels, board);
    benchmark::DoNotOptimize(pixels->pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(rasterBoardLargeCounts);

// The same through the picture, as the window sees it: the cleared picture with the board recorded,
// rasterised when its pixels are looked at; beside it a cleared picture alone.
void pictureClearShown(benchmark::State& state) {
  auto picture = std::make_unique<conquest::Picture>();
  for (auto _ : state) {
    picture->clear();
    benchmark::DoNotOptimize(picture->pixels().pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(pictureClearShown);

void pictureBoardShown(benchmark::State& state) {
  auto picture = std::make_unique<conquest::Picture>();
  const conquest::BoardSnapshot board = openingBoard();
  for (auto _ : state) {
    picture->clear();
    picture->paintBoard(board);
    benchmark::DoNotOptimize(picture->pixels().pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(pictureBoardShown);

}  // namespace
