#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "computer/survey.hpp"
#include "world/bit_count.hpp"
#include "world/continents.hpp"

namespace conquest {

namespace {

// Shares are compared in 280ths, 280 being a multiple of every continent's size (4, 7, 8 and
// 10): whole numbers, exactly as the fractions compare. Single-precision shares compare the same
// way too: two different fractions with denominators up to 10 differ by at least 1/100, far more
// than their rounding.
constexpr int shareUnits = 280;
static_assert([] {
  for (const Continent& continent : continents) {
    if (continent.memberCount < 1 || shareUnits % continent.memberCount != 0) return false;
  }
  return true;
}());

// The share of each continent a side holds with 0..10 of its members, in 280ths; -1 where the
// focus never turns (none held, or the whole continent), so that no share it does turn to is
// below it.
constexpr std::array<std::array<int, 11>, continentCount> focusShares = [] {
  std::array<std::array<int, 11>, continentCount> shares{};
  for (std::size_t n = 0; n < continents.size(); ++n) {
    for (int held = 0; held <= 10; ++held) {
      const bool turnsTo = held > 0 && held < continents[n].memberCount;
      shares[n][static_cast<std::size_t>(held)] =
          turnsTo ? held * (shareUnits / continents[n].memberCount) : -1;
    }
  }
  return shares;
}();

}  // namespace

std::optional<std::size_t> focusedContinentOfCounts(std::uint64_t held) {
  // Selects rather than branches: which continents the side holds a part of follows the dice.
  int bestShare = 0;
  int chosen = -1;
  for (std::size_t n = 0; n < continents.size(); ++n) {
    const auto count = static_cast<std::size_t>((held >> (8 * n)) & 0xFFu);
    const int share = focusShares[n][std::min<std::size_t>(count, 10)];
    const bool taken = share >= bestShare;
    bestShare = taken ? share : bestShare;
    chosen = taken ? static_cast<int>(n) : chosen;
  }
  if (chosen < 0) return std::nullopt;
  return static_cast<std::size_t>(chosen);
}

std::optional<std::size_t> focusedContinent(std::uint64_t owned) {
  std::uint64_t held = 0;
  for (std::size_t n = 0; n < continents.size(); ++n) {
    held |= static_cast<std::uint64_t>(countBits(owned & continentMasks[n])) << (8 * n);
  }
  return focusedContinentOfCounts(held);
}

namespace {

// Whether `country`, compared as stored, is one of the countries of `members`: only the whole
// numbers of its members are.
bool isMember(std::uint64_t members, float country) {
  if (!(country >= 1 && country <= static_cast<float>(countryCount))) return false;
  const int whole = static_cast<int>(country);  // in range: converted safely
  return static_cast<float>(whole) == country && ((members >> whole) & 1u) != 0;
}

}  // namespace

void focusContinent(ComputerState& state, const WorldTable& world, Side side) {
  // With no continent to turn to, the survey's plan stands. Otherwise the best attack launched
  // from the chosen continent replaces the plan, whatever its ratio, as long as it is above 0;
  // of equal ratios the first in list order.
  const std::optional<std::size_t> chosen = focusedContinent(countriesOwnedBy(world, side));
  if (!chosen) return;
  float bestRatio = 0;
  const int count = std::min(state.candidateCount, candidateCapacity);
  for (int k = 1; k <= count; ++k) {
    const AttackCandidate& candidate = state.candidates[static_cast<std::size_t>(k)];
    if (isMember(continentMasks[*chosen], candidate.source) && candidate.ratio > bestRatio) {
      bestRatio = candidate.ratio;
      state.plannedAttack = PlannedAttack{candidate.source, candidate.target};
    }
  }
}

}  // namespace conquest
