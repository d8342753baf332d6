#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "screen/number_text.hpp"

namespace {

// Lines like those typed at the game's prompts, and a few that exercise the slower paths.
constexpr std::array<std::string_view, 8> lines = {
    "12,3", " 17", "1.5,-2", "1E1,.5", "X,5", "123456789012345678", "1E39,5", "-1E-50",
};

// Army counts and tallies, and fractional values that take the 16-digit path.
constexpr std::array<float, 8> values = {
    0.0f, 5.0f, -7.0f, 43.0f, 16777216.0f, 2.9f, 0.05f, 1e20f,
};

void readNumbersCall(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(conquest::readNumbers(lines[i], 2));
    i = (i + 1) % lines.size();
  }
}
BENCHMARK(readNumbersCall);

void formatNumberCall(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(conquest::formatNumber(values[i]));
    i = (i + 1) % values.size();
  }
}
BENCHMARK(formatNumberCall);

void formatWholeNumber(benchmark::State& state) {
  float value = 1.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(conquest::formatNumber(value));
    value = value < 100.0f ? value + 1.0f : 1.0f;
  }
}
BENCHMARK(formatWholeNumber);

}  // namespace
