#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "screen/picture.hpp"

namespace conquest {
namespace {

// Recording a cleared message line: 78 cell writes of code 0 along one row, one at a time. Cleared
// now and then, as the game clears before every board.
void recordMessageLineClear(benchmark::State& state) {
  auto picture = std::make_unique<Picture>();
  int lines = 0;
  for (auto _ : state) {
    for (int column = 1; column <= 78; ++column) picture->writeCell(23, column, 0);
    if (++lines == 100) {
      picture->clear();
      lines = 0;
    }
    benchmark::ClobberMemory();
  }
  state.counters["cells"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 78, benchmark::Counter::kIsRate);
}
BENCHMARK(recordMessageLineClear);

// The same line as one text of 78 blanks.
void recordMessageLineClearAsText(benchmark::State& state) {
  auto picture = std::make_unique<Picture>();
  const std::string blanks(78, '\0');
  int lines = 0;
  for (auto _ : state) {
    picture->writeCells(23, 1, blanks);
    if (++lines == 100) {
      picture->clear();
      lines = 0;
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(recordMessageLineClearAsText);

// Recording single cell writes that do not follow one another (each one a new operation).
void recordScatteredCells(benchmark::State& state) {
  auto picture = std::make_unique<Picture>();
  int writes = 0;
  for (auto _ : state) {
    picture->writeCell(1 + writes % 25, 1 + (writes * 7) % 80, 'A');
    if (++writes == Picture::operationCapacity) {
      picture->clear();
      writes = 0;
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(recordScatteredCells);

void recordLine(benchmark::State& state) {
  auto picture = std::make_unique<Picture>();
  int lines = 0;
  for (auto _ : state) {
    picture->drawLine(lines % 640, 0, 639 - lines % 640, 299);
    if (++lines == Picture::operationCapacity) {
      picture->clear();
      lines = 0;
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(recordLine);

// Rasterising a full list: lines of board length, short texts and cursor inversions, as a long
// stretch of play records them, then the pixels are looked at.
void rasteriseFullList(benchmark::State& state) {
  auto picture = std::make_unique<Picture>();
  for (auto _ : state) {
    state.PauseTiming();
    picture->clear();
    for (int i = 0; i < Picture::operationCapacity; ++i) {
      switch (i % 10) {
        case 0:
        case 1:
        case 2: {  // a run of six characters
          const int row = 1 + i % 25;
          const int column = 1 + i % 70;
          for (int c = 0; c < 6; ++c) picture->writeCell(row, column + c, 'A' + c);
          break;
        }
        case 3:
          picture->invertCell(1 + i % 25, 1 + i % 80);
          break;
        default:
          picture->drawLine(i % 600, i % 290, i % 600 + 20, i % 290 + 10);
          break;
      }
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(picture->pixels().pixels.data());
  }
}
BENCHMARK(rasteriseFullList)->Unit(benchmark::kMicrosecond);

// Rasterising a whole screen of text (2000 cells in 25 runs) and one scroll.
void rasteriseTextScreen(benchmark::State& state) {
  auto picture = std::make_unique<Picture>();
  for (auto _ : state) {
    state.PauseTiming();
    picture->clear();
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) picture->writeCell(row, column, 'M');
    }
    picture->scrollUp();
    state.ResumeTiming();
    benchmark::DoNotOptimize(picture->pixels().pixels.data());
  }
}
BENCHMARK(rasteriseTextScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace conquest
