#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "advisor/advisor.hpp"

namespace conquest {

// The window's advisor, on a thread of its own (and the advisor's pool of threads under it), so
// that the game's thread never waits for it: the window hands it the game's keys while the
// mid-end wants the advice or the seed's difficulty, and takes back the figures as each round
// tightens them. `wake` is called on the advisor's thread when there are new figures to take.
class AdviceThread {
 public:
  explicit AdviceThread(std::function<void()> wake);
  ~AdviceThread();
  AdviceThread(const AdviceThread&) = delete;
  AdviceThread& operator=(const AdviceThread&) = delete;

  // The game's keys so far as a key script, while the advice is wanted; none: not wanted (the
  // work stops after its round).
  void wantAdvice(const std::string* gameKeys);
  // The seed's difficulty is wanted, from these keys (once: later calls do nothing).
  void wantRating(const std::string& gameKeys);

  struct Figures {
    std::optional<std::vector<advisor::Estimate>> advice;  // new figures (empty: a new question)
    bool finished = false;
    std::optional<advisor::Chance> seed;  // the seed's difficulty, once known
  };
  // The figures since the last take, if any changed.
  std::optional<Figures> take();

 private:
  void run();

  std::function<void()> wake_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  // What is wanted (written by the window's thread).
  std::optional<std::string> adviceKeys_;
  std::uint64_t adviceVersion_ = 0;
  std::optional<std::string> ratingKeys_;
  bool ratingAsked_ = false;
  // What is known (written by the advisor's thread).
  bool fresh_ = false;
  Figures figures_;
  std::thread thread_;
};

}  // namespace conquest
