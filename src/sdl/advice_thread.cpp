/*
 * Runs the advisor's computation on a worker thread and passes requests and results across one
 * mutex. The window's calls only store keys and signal the condition variable; the worker copies
 * them out, computes without the lock, and publishes figures that take() collects. Work proceeds
 * one round per loop pass, so a stop or a new request is noticed between rounds.
 */
#include "sdl/advice_thread.hpp"

#include <algorithm>

#include "midend/advice_work.hpp"
#include "session/key_script.hpp"

namespace conquest {

namespace {

// Every core but one, which the window's own thread keeps.
unsigned adviceThreads() {
  return std::max(1u, std::thread::hardware_concurrency() - 1);
}

}  // namespace

// thread_ is declared last, so the mutex, the condition variable and the flags exist before run()
// starts using them.
AdviceThread::AdviceThread(std::function<void()> wake)
    : wake_(std::move(wake)), thread_([this] { run(); }) {}

AdviceThread::~AdviceThread() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void AdviceThread::wantAdvice(const std::string* gameKeys) {
  {
    const std::lock_guard lock(mutex_);
    if (gameKeys == nullptr) {
      if (!adviceKeys_) return;
      adviceKeys_.reset();
    } else {
      // Unchanged keys leave the version alone, so repeated calls do not wake the worker.
      if (adviceKeys_ == *gameKeys) return;
      adviceKeys_ = *gameKeys;
    }
    ++adviceVersion_;
  }
  changed_.notify_all();
}

void AdviceThread::wantRating(const std::string& gameKeys) {
  {
    const std::lock_guard lock(mutex_);
    if (ratingAsked_) return;
    ratingAsked_ = true;
    ratingKeys_ = gameKeys;
  }
  changed_.notify_all();
}

std::optional<AdviceThread::Figures> AdviceThread::take() {
  const std::lock_guard lock(mutex_);
  if (!fresh_) return std::nullopt;
  fresh_ = false;
  Figures figures = figures_;
  // Only the advice is cleared: a later take() carries advice only if a round published some
  // since, while the seed's chance stays in every copy.
  figures_.advice.reset();
  return figures;
}

void AdviceThread::run() {
  std::optional<SeedRating> rating;
  std::optional<AdviceWork> work;
  std::uint64_t seenVersion = 0;
  for (;;) {
    std::optional<std::string> keys;
    std::optional<std::string> ratingKeys;
    bool newKeys = false;
    {
      std::unique_lock lock(mutex_);
      // An unfinished rating or work keeps the condition true, so the wait returns at once and
      // sleeping happens only when idle.
      changed_.wait(lock, [&] {
        return stop_ || adviceVersion_ != seenVersion || ratingKeys_ || rating ||
               (work && !work->finished());
      });
      if (stop_) return;
      if (adviceVersion_ != seenVersion) {
        seenVersion = adviceVersion_;
        keys = adviceKeys_;
        newKeys = true;
      }
      ratingKeys.swap(ratingKeys_);
    }
    // Made outside the lock: the opening is played through once first.
    if (ratingKeys) rating = SeedRating::of(parseKeyScript(*ratingKeys), adviceThreads());
    auto publish = [&](auto&& change) {
      {
        const std::lock_guard lock(mutex_);
        change(figures_);
        fresh_ = true;
      }
      // Called after the lock is released, so wake_ may itself lead to take() without deadlock.
      if (wake_) wake_();
    };
    if (newKeys) {
      std::optional<advisor::Position> position;
      if (keys) position = AdviceWork::positionAt(parseKeyScript(*keys));
      if (!position) {
        work.reset();
      } else if (!work || !AdviceWork::sameQuestion(work->position(), *position)) {
        // Reached only for a different question; keys that lead to the same one keep the rounds
        // already played.
        work.emplace(std::move(*position), adviceThreads());
        publish([](Figures& f) {
          f.advice.emplace();
          f.finished = false;
        });
      }
    }
    // The seed's difficulty first: it is shown at the start, before any question is advised.
    if (rating) {
      const bool done = rating->step();
      if (done) {
        const advisor::Chance chance = rating->chance();
        rating.reset();
        publish([&](Figures& f) { f.seed = chance; });
      }
      continue;
    }
    if (work && !work->finished()) {
      const bool done = work->step();
      std::vector<advisor::Estimate> estimates = work->estimates();
      publish([&](Figures& f) {
        f.advice = std::move(estimates);
        f.finished = done;
      });
    }
  }
}

}  // namespace conquest
