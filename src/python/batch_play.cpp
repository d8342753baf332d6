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

int threadCount(int threads, std::size_t jobs) {
  std::size_t count = threads > 0 ? static_cast<std::size_t>(threads)
                                  : std::max(1u, std::thread::hardware_concurrency());
  count = std::min(count, std::max<std::size_t>(jobs, 1));
  return static_cast<int>(count);
}

std::vector<PlayedScript> playScripts(const std::vector<std::vector<Key>>& scripts, int maxCycles,
                                      bool transcripts, int threads) {
  std::vector<PlayedScript> results(scripts.size());
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  const auto work = [&] {
    try {
      for (std::size_t k = next++; k < scripts.size(); k = next++) {
        // The headless run's composition: no keys of the terminal's own, the script first.
        HeadlessTerminal none({});
        ComposedGame composed(none, scripts[k], transcripts ? Listeners::log : Listeners::none);
        const Outcome outcome = composed.run(maxCycles);
        results[k].dump = formatDump(composed.game(), outcome);
        if (transcripts) results[k].transcript = composed.log().transcript();
      }
    } catch (...) {
      std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
      next = scripts.size();
    }
  };
  std::vector<std::thread> pool;
  const int count = threadCount(threads, scripts.size());
  for (int t = 1; t < count; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: the same games, later
    }
  }
  work();
  for (std::thread& thread : pool) thread.join();
  if (failure) std::rethrow_exception(failure);
  return results;
}

}  // namespace conquest
