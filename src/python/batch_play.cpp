#include "python/batch_play.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "app/composed_game.hpp"
#include "report/dump.hpp"
#include "session/headless_terminal.hpp"

namespace conquest {

namespace {

// The number of threads `threads` asks for: itself, or one for each core when 0, never more
// than `jobs` nor fewer than 1.
std::size_t threadCount(int threads, std::size_t jobs) {
  const std::size_t count = threads > 0 ? static_cast<std::size_t>(threads)
                                        : std::max(1u, std::thread::hardware_concurrency());
  return std::min(count, std::max<std::size_t>(jobs, 1));
}

}  // namespace

void runOnThreads(std::size_t jobs, int threads, const std::function<void(std::size_t)>& job) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  const auto work = [&] {
    try {
      for (std::size_t k = next++; k < jobs; k = next++) job(k);
    } catch (...) {
      std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
      next = jobs;
    }
  };
  std::vector<std::thread> pool;
  const std::size_t count = threadCount(threads, jobs);
  for (std::size_t t = 1; t < count; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: the same jobs, later
    }
  }
  work();
  for (std::thread& thread : pool) thread.join();
  if (failure) std::rethrow_exception(failure);
}

std::vector<PlayedScript> playScripts(const std::vector<std::vector<Key>>& scripts, int maxCycles,
                                      bool transcripts, int threads) {
  std::vector<PlayedScript> results(scripts.size());
  runOnThreads(scripts.size(), threads, [&](std::size_t k) {
    // The headless run's composition: no keys of the terminal's own, the script first.
    HeadlessTerminal none({});
    ComposedGame composed(none, scripts[k], transcripts ? Listeners::log : Listeners::none);
    const Outcome outcome = composed.run(maxCycles);
    results[k].dump = formatDump(composed.game(), outcome);
    if (transcripts) results[k].transcript = composed.log().transcript();
  });
  return results;
}

}  // namespace conquest
