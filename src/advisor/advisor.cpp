#include "advisor/advisor.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace conquest::advisor {

namespace {

// The normal quantile of a two-sided 95 % interval.
constexpr double z95 = 1.959963984540054;

// Playouts handed to a thread at a time: few enough to share a round among the threads evenly.
constexpr std::uint64_t chunkSize = 16;

// The playouts of each candidate that bring a Wilson interval around `chance` within
// `halfWidth`.
std::uint64_t playoutsFor(double chance, double halfWidth) {
  const double p = std::clamp(chance, 0.0, 1.0);
  return static_cast<std::uint64_t>(std::ceil(z95 * z95 * p * (1 - p) / (halfWidth * halfWidth)));
}

unsigned threadsFor(unsigned asked) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A browser or node build without threads plays every playout on its one thread.
  (void)asked;
  return 1;
#else
  if (asked != 0) return asked;
  return std::max(1u, std::thread::hardware_concurrency());
#endif
}

}  // namespace

Chance chanceOf(std::uint64_t wins, std::uint64_t playouts) {
  Chance chance;
  chance.playouts = playouts;
  chance.wins = wins;
  if (playouts == 0) return chance;
  const double n = static_cast<double>(playouts);
  const double p = static_cast<double>(wins) / n;
  const double z2 = z95 * z95;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
  chance.chance = p;
  chance.low = std::max(0.0, centre - half);
  chance.high = std::min(1.0, centre + half);
  return chance;
}

Advisor::Advisor(Position position, std::uint64_t seed, unsigned threads)
    : Advisor(position, candidatesAt(position), seed, threads) {}

Advisor::Advisor(Position position, std::vector<Answer> candidates, std::uint64_t seed,
                 unsigned threads)
    : position_(std::move(position)),
      seed_(seed),
      threads_(threadsFor(threads)),
      candidates_(std::move(candidates)),
      wins_(candidates_.size(), 0) {
  for (unsigned t = 0; t < threads_; ++t) playgrounds_.push_back(std::make_unique<Playground>());
}

Advisor::~Advisor() = default;

void Advisor::refine(std::uint64_t playouts) {
  if (playouts == 0 || candidates_.empty()) return;
  const std::uint64_t chunksEach = (playouts + chunkSize - 1) / chunkSize;
  const std::uint64_t chunks = chunksEach * candidates_.size();
  std::vector<std::uint64_t> chunkWins(chunks, 0);
  std::atomic<std::uint64_t> next{0};
  const std::uint64_t first = played_;
  // Chunk k: candidate k / chunksEach, the indices of its part of the round. The wins are summed
  // per candidate afterwards, so the figures do not depend on which thread played which chunk.
  const auto work = [&](Playground& playground) {
    for (std::uint64_t k = next++; k < chunks; k = next++) {
      const std::size_t candidate = static_cast<std::size_t>(k / chunksEach);
      const std::uint64_t from = (k % chunksEach) * chunkSize;
      const std::uint64_t to = std::min(playouts, from + chunkSize);
      std::uint64_t wins = 0;
      for (std::uint64_t i = from; i < to; ++i) {
        wins += playground.play(position_, candidates_[candidate], seedFor(seed_, first + i)).won;
      }
      chunkWins[k] = wins;
    }
  };
  const unsigned used = static_cast<unsigned>(std::min<std::uint64_t>(threads_, chunks));
  std::vector<std::thread> threads;
  try {
    for (unsigned t = 1; t < used; ++t) threads.emplace_back(work, std::ref(*playgrounds_[t]));
  } catch (const std::system_error&) {
    // No more threads to be had: those made and this one share the chunks.
  }
  work(*playgrounds_[0]);
  for (std::thread& thread : threads) thread.join();
  for (std::uint64_t k = 0; k < chunks; ++k)
    wins_[static_cast<std::size_t>(k / chunksEach)] += chunkWins[k];
  played_ += playouts;
}

void Advisor::refineFor(std::chrono::nanoseconds budget, double halfWidth) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  std::uint64_t round = 32;
  for (;;) {
    const Clock::time_point roundStart = Clock::now();
    refine(round);
    const Clock::time_point now = Clock::now();
    // The playouts the least settled candidate still needs: by the normal approximation, and
    // at least a chunk where that says enough but Wilson's interval is still a little wider.
    std::uint64_t needed = 0;
    for (const Estimate& estimate : estimates()) {
      const Chance& chance = estimate.chance;
      if ((chance.high - chance.low) / 2 <= halfWidth) continue;
      const std::uint64_t target = playoutsFor(chance.chance, halfWidth);
      needed = std::max(needed, target > chance.playouts ? target - chance.playouts : chunkSize);
    }
    if (needed == 0 || now - start >= budget) return;
    // The next round as large as the time left allows, at the pace of this one.
    const double perPlayout =
        std::chrono::duration<double>(now - roundStart).count() / static_cast<double>(round);
    const double left = std::chrono::duration<double>(budget - (now - start)).count();
    const auto affordable = static_cast<std::uint64_t>(left / std::max(perPlayout, 1e-9));
    round = std::clamp<std::uint64_t>(std::min(needed, affordable), 16, 1u << 20);
  }
}

std::vector<Estimate> Advisor::estimates() const {
  std::vector<Estimate> estimates;
  for (std::size_t c = 0; c < candidates_.size(); ++c) {
    estimates.push_back({candidates_[c], chanceOf(wins_[c], played_)});
  }
  return estimates;
}

std::vector<Estimate> advise(std::span<const Key> keys, std::uint64_t playouts, std::uint64_t seed,
                             unsigned threads) {
  std::string why;
  std::optional<Position> position = positionOf(keys, why);
  if (!position) throw std::invalid_argument(why);
  Advisor advisor(std::move(*position), seed, threads);
  advisor.refine(playouts);
  return advisor.estimates();
}

Chance rateSeed(std::int64_t gameSeed, std::uint64_t playouts, std::uint64_t seed,
                unsigned threads) {
  const std::vector<Key> keys = openingKeys(gameSeed);
  std::string why;
  std::optional<Position> position = positionOf(keys, why);
  if (!position) throw std::invalid_argument(why);
  std::vector<Answer> policy = candidatesAt(*position);
  policy.resize(1);
  Advisor advisor(std::move(*position), std::move(policy), seed, threads);
  advisor.refine(playouts);
  return advisor.estimates().front().chance;
}

}  // namespace conquest::advisor
