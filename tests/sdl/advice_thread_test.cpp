#include "sdl/advice_thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "advisor/advisor.hpp"

// The window's advisor thread on its own: what it is handed, what it hands back as the rounds
// tighten the figures, and that it lets go at once.
namespace conquest {
namespace {

// Takes the figures until `done` says enough, at most 60 s.
template <typename Done>
bool takeUntil(AdviceThread& thread, AdviceThread::Figures& all, Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    if (std::optional<AdviceThread::Figures> figures = thread.take()) {
      if (figures->advice) {
        all.advice = figures->advice;
        all.finished = figures->finished;
      }
      if (figures->seed) all.seed = figures->seed;
      if (done(all)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(AdviceThread, RatesTheSeedAndRefinesTheAdviceToItsEndThenStartsAgainForANewQuestion) {
  std::atomic<int> wakes = 0;
  AdviceThread thread([&] { ++wakes; });
  const std::string keys = "0\nF ";
  thread.wantRating(keys);
  thread.wantAdvice(&keys);
  AdviceThread::Figures all;
  ASSERT_TRUE(takeUntil(thread, all, [](const AdviceThread::Figures& f) {
    return f.seed && f.advice && !f.advice->empty() && f.finished;
  }));
  EXPECT_EQ(all.seed->wins,
            advisor::rateSeed(0, advisor::standardPlayouts, advisor::standardSeed, 2).wins);
  EXPECT_EQ(all.seed->playouts, advisor::standardPlayouts);
  EXPECT_GE(all.advice->size(), 2u);
  EXPECT_GT(wakes.load(), 0);
  // The answer being typed leaves the question as it was: nothing new comes.
  const std::string typing = keys + "3";
  thread.wantAdvice(&typing);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(thread.take());
  // Another question: its figures start empty, then fill.
  const std::string next = keys + "30,4\n";
  thread.wantAdvice(&next);
  AdviceThread::Figures again;
  ASSERT_TRUE(takeUntil(thread, again, [](const AdviceThread::Figures& f) {
    return f.advice && !f.advice->empty();
  }));
  EXPECT_EQ(again.advice->front().answer.label, "attack");
  // No longer wanted, or gone: the thread lets go (its destructor joins it).
  thread.wantAdvice(nullptr);
}

}  // namespace
}  // namespace conquest
