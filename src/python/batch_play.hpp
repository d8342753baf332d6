#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "screen/key.hpp"

namespace conquest {

// What the native program leaves after a headless run: the dump and, when asked for, the
// transcript.
struct PlayedScript {
  std::string dump;
  std::string transcript;
};

// Plays each key script headless, as `conquest --headless --keys` does, on `threads` threads
// (0: one for each core), and returns the results in the order of the scripts. Each game is
// alone on its thread, so the results are the same whatever the number of threads.
std::vector<PlayedScript> playScripts(const std::vector<std::vector<Key>>& scripts, int maxCycles,
                                      bool transcripts, int threads);

// Runs job(0) .. job(jobs - 1) on `threads` threads (0: one for each core; fewer when the system
// gives no more), each job once, and rethrows the first failure once every thread has stopped.
// The jobs write their own results: the results do not depend on the threads.
void runOnThreads(std::size_t jobs, int threads, const std::function<void(std::size_t)>& job);

}  // namespace conquest
