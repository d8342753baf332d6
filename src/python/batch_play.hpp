#pragma once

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

// The number of threads `threads` asks for: itself, or one for each core when 0, never more
// than `jobs` nor fewer than 1.
int threadCount(int threads, std::size_t jobs);

}  // namespace conquest
