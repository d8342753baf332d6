#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "play/play.hpp"
#include "robustness/checking_terminal.hpp"

namespace conquest::robustness {

// The player's own generator (splitmix64), apart from the game's, so that the keys it chooses
// never disturb the game's sequence of fractions.
class PlayerRandom {
 public:
  explicit PlayerRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number 0..n-1 (n >= 1).
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(double probability) {
    return static_cast<double>(next() >> 11) * 0x1.0p-53 < probability;
  }

 private:
  std::uint64_t state_;
};

struct RandomPlayOptions {
  int maxCycles = 400;        // turn cycles a game may begin
  long long maxKeys = 60000;  // keys a game may use; then it stops as if they ran out
  long long callsWithoutKey = defaultCallsWithoutKey;
  std::function<void(Key)> onKey;           // sees every key as it is handed over
  Observer* observer = nullptr;             // hears the game's reports
  std::function<void(const Game&)> onGame;  // sees the game before it starts
};

// One game played by the random player.
struct RandomGame {
  std::uint64_t seed = 0;
  Outcome outcome;
  int cycles = 0;
  std::vector<Key> keys;
  std::string failure;          // empty: every invariant held to the end
  std::string messageRows;      // rows 23 and 24 at the end, to tell where the game stopped
  std::uint64_t stateHash = 0;  // of the final state, text grid, cursor and pixels
};

// Plays one whole game in-process with keys chosen by a player seeded with `seed`: mostly
// sensible play that reaches victories, mixed with refused, fractional, negative, huge and
// unreadable entries, stray keys, edits and wrong-case letters.
RandomGame playRandomGame(std::uint64_t seed, const RandomPlayOptions& options = {});

// The keys as a key script that `conquest --headless --keys` replays.
std::string keyScriptOf(const std::vector<Key>& keys);
// A script shown on one line, control bytes written as C escapes.
std::string escaped(std::string_view script);
// Seed, failure and key script of a game, for a failure message.
std::string failureReport(const RandomGame& game);

// A hash of everything a dump and a screenshot show: the world table, the tally, the random
// state, the pause steps, the display mode, the cursor, the text grid and the pixels.
std::uint64_t stateHash(const Game& game);

}  // namespace conquest::robustness
