#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

#include "advisor/advisor.hpp"
#include "advisor/policy_game.hpp"

namespace conquest::advisor {
namespace {

// The sanitizers' build plays a tenth of the games: it looks for faults of memory, not of
// figures.
#ifdef CONQUEST_SANITIZED
constexpr int games = 2400;
constexpr int measuredTenths = 1;
#else
constexpr int games = 20000;
constexpr int measuredTenths = 2;  // tenths whose 3 points are measured (0 and 9 at least)
#endif
// Playouts of the estimate that sorts a position into its tenth, and of a second, independent
// estimate compared with the real outcomes there. Sorting by an estimate and comparing with the
// same one would see its own noise: the positions it overrates gather in the higher tenths.
constexpr int sortingPlayouts = 10;
constexpr int comparedPlayouts = 5;
// The question of each game taken as its position: the k-th, k fixed by the game's number
// before the game is played, so that a long game is not more likely to give its questions (the
// choice would otherwise lean on how the game goes on).
constexpr std::size_t questionsWithin = 200;

struct Sample {
  bool taken = false;
  int tenth = 0;
  double compared = 0;  // the second estimate
  bool won = false;     // the real outcome: the game as it went on with its own generator
};

Sample sampleOf(int gameNumber, Playground& playground) {
  Sample sample;
  const PolicyGame game = playPolicyGame(gameNumber, 100000);
  const std::size_t k = (static_cast<std::size_t>(gameNumber) * 2654435761u) % questionsWithin;
  if (k >= game.questions.size()) return sample;
  std::string why;
  const std::optional<Position> position =
      positionOf(std::span<const Key>(game.keys.data(), game.questions[k].keysBefore), why);
  if (!position) return sample;
  const Answer policy = candidatesAt(*position).front();
  int sorting = 0;
  int compared = 0;
  for (int i = 0; i < sortingPlayouts; ++i) {
    sorting += playground.play(*position, policy, seedFor(2 * gameNumber, i)).won;
  }
  for (int i = 0; i < comparedPlayouts; ++i) {
    compared += playground.play(*position, policy, seedFor(2 * gameNumber + 1, i)).won;
  }
  sample.taken = true;
  sample.tenth = std::min(9, sorting * 10 / sortingPlayouts);
  sample.compared = static_cast<double>(compared) / comparedPlayouts;
  // A playout counts a win within its cycle limit only; so does the real game.
  sample.won = game.won && game.cycles <= position->atQuestion.cyclesBegun + playoutCycleLimit;
  return sample;
}

TEST(AdvisorCalibration, RealOutcomesMatchTheEstimatesInEveryTenth) {
  std::vector<Sample> samples(games);
  const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&samples, t, threads] {
      Playground playground;
      for (std::size_t g = t; g < samples.size(); g += threads) {
        samples[g] = sampleOf(static_cast<int>(g) + 1, playground);
      }
    });
  }
  for (std::thread& thread : pool) thread.join();

  struct Tenth {
    int positions = 0;
    double estimates = 0;
    double wins = 0;
    double variance = 0;  // of the difference of the two sums
  };
  std::array<Tenth, 10> tenths{};
  int positions = 0;
  for (const Sample& sample : samples) {
    if (!sample.taken) continue;
    ++positions;
    Tenth& tenth = tenths[static_cast<std::size_t>(sample.tenth)];
    ++tenth.positions;
    tenth.estimates += sample.compared;
    tenth.wins += sample.won;
    // The real outcome's p (1 - p) and the estimate's p (1 - p) / n, from the estimate's share
    // (its p (1 - p) times n / (n - 1) is unbiased).
    const double p = sample.compared;
    tenth.variance +=
        p * (1 - p) * comparedPlayouts / (comparedPlayouts - 1) * (1 + 1.0 / comparedPlayouts);
  }
  EXPECT_GE(positions, 2000);
  int held = 0;
  for (std::size_t t = 0; t < tenths.size(); ++t) {
    const Tenth& tenth = tenths[t];
    if (tenth.positions < 50) continue;
    const double estimate = tenth.estimates / tenth.positions;
    const double outcome = tenth.wins / tenth.positions;
    const double standardError = std::sqrt(tenth.variance) / tenth.positions;
    // Within 3 points; where the positions of a tenth are too few to measure 3 points (its
    // standard error above 1.2 points), within 2.5 standard errors.
    const double tolerance = std::max(0.03, 2.5 * standardError);
    EXPECT_NEAR(outcome, estimate, tolerance) << "tenth " << t << ": " << tenth.positions
                                              << " positions, standard error " << standardError;
    held += standardError <= 0.012;
    std::printf("tenth %zu: %5d positions, estimate %.3f, outcome %.3f, standard error %.3f\n", t,
                tenth.positions, estimate, outcome, standardError);
  }
  EXPECT_GE(held, measuredTenths);
}

}  // namespace
}  // namespace conquest::advisor
