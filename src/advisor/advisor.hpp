#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "advisor/playout.hpp"
#include "advisor/position.hpp"

namespace conquest::advisor {

// The figures of the command line (--advise, --rate-seed) and of any edition that shows the same:
// the advisor seed, and the playouts of each answer that bring any interval within 2 points.
inline constexpr std::uint64_t standardSeed = 1;
inline constexpr std::uint64_t standardPlayouts = 2401;

// A chance of winning the whole game estimated from playouts: wins of `playouts`, the share and
// its 95 % interval (Wilson's score interval).
struct Chance {
  std::uint64_t playouts = 0;
  std::uint64_t wins = 0;
  double chance = 0;
  double low = 0;
  double high = 1;
};
Chance chanceOf(std::uint64_t wins, std::uint64_t playouts);

// One candidate answer with its chance.
struct Estimate {
  Answer answer;
  Chance chance;
};

// The advice at a position: each candidate answer (the default policy's first) played out again
// and again, playout i of every candidate with the generator seedFor(seed, i), so that the
// candidates meet the same dice streams and a figure is the same whatever the number of threads.
// refine() plays more and tightens the figures; estimates() reads them at any time.
class Advisor {
 public:
  // The candidates of candidatesAt(position). `threads` 0: every core the machine has.
  Advisor(Position position, std::uint64_t seed, unsigned threads = 0);
  // The given candidates alone.
  Advisor(Position position, std::vector<Answer> candidates, std::uint64_t seed,
          unsigned threads = 0);
  ~Advisor();
  Advisor(const Advisor&) = delete;
  Advisor& operator=(const Advisor&) = delete;

  // Plays `playouts` more playouts of every candidate, the next indices in order.
  void refine(std::uint64_t playouts);
  // Refines in rounds until every candidate's interval lies within `halfWidth` of its chance or
  // `budget` has passed (at least one round is played).
  void refineFor(std::chrono::nanoseconds budget, double halfWidth = 0.02);

  const Position& position() const { return position_; }
  const std::vector<Answer>& candidates() const { return candidates_; }
  std::vector<Estimate> estimates() const;
  unsigned threads() const { return threads_; }

 private:
  Position position_;
  std::uint64_t seed_;
  unsigned threads_;
  std::vector<Answer> candidates_;
  std::vector<std::uint64_t> wins_;
  std::uint64_t played_ = 0;  // playouts of each candidate so far
  std::vector<std::unique_ptr<Playground>> playgrounds_;
};

// The advice at the question a key script stops at, with `playouts` playouts per candidate; throws
// std::invalid_argument with a one-line reason when the script stops at no question of the turn.
std::vector<Estimate> advise(std::span<const Key> keys, std::uint64_t playouts, std::uint64_t seed,
                             unsigned threads = 0);

// The default policy's chance of winning a fast game from seed `gameSeed`'s opening.
Chance rateSeed(std::int64_t gameSeed, std::uint64_t playouts, std::uint64_t seed,
                unsigned threads = 0);

}  // namespace conquest::advisor
