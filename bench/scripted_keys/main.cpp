// scripted_keys: plays the scripted human's game for each seed given and writes its key script, so
// that the real program can replay the same game headless (for memory and call-count figures).
//
//   scripted_keys DIRECTORY SEED...   writes DIRECTORY/seed-SEED.keys for each seed
//
// Prints one line a game: seed, ending, winner, keys, fractions, cycles, presents, pauses.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "scripted_human.hpp"
#include "session/key_script.hpp"

namespace {

const char* endingName(conquest::Ending ending) {
  switch (ending) {
    case conquest::Ending::keysExhausted:
      return "keysExhausted";
    case conquest::Ending::victory:
      return "victory";
    case conquest::Ending::cycleLimit:
      return "cycleLimit";
    case conquest::Ending::windowClosed:
      return "windowClosed";
  }
  return "?";
}

// An empty side prints as "none", so the winner column is filled even when the game ends without
// one.
const char* sideName(const std::optional<conquest::Side>& side) {
  if (!side) return "none";
  switch (*side) {
    case conquest::Side::human:
      return "human";
    case conquest::Side::sovietBlock:
      return "sovietBlock";
    case conquest::Side::commonMarket:
      return "commonMarket";
  }
  return "?";
}

}  // namespace

// Exits with 2 for bad arguments and 1 for a failed write. Seeds are handled in order, so a bad
// one stops the run after the scripts of the earlier ones are written.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: scripted_keys DIRECTORY SEED...\n";
    return 2;
  }
  const std::string directory = argv[1];
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old value would
    // reject a good seed.
    errno = 0;
    const unsigned long seed = std::strtoul(argv[i], &end, 10);
    // Rejects no digits, trailing text such as "12x", and overflow. The bound is 2^24, because
    // seedState turns the seed into a float: 16777217 would round to 16777216 and share its state.
    // "-1" wraps to a huge value and fails the bound too.
    if (end == argv[i] || *end != '\0' || errno != 0 || seed > 16777216) {
      std::cerr << "scripted_keys: a seed is a whole number from 0 to 16777216, not '" << argv[i]
                << "'\n";
      return 2;
    }
    std::vector<conquest::Key> keys;
    conquest::bench::ScriptedHuman player(static_cast<unsigned>(seed));
    player.recordInto(&keys);
    const auto game = std::make_unique<conquest::Game>(player);
    const conquest::bench::ScriptedGame played = conquest::bench::playScriptedGame(*game, player);
    // Steps a generator from the seeded state until it matches the game's final state, and prints
    // "?" if 100,000,000 steps do not reach it.
    const auto fractions = conquest::bench::fractionsBetween(
        conquest::bench::seedState(static_cast<unsigned>(seed)), game->random.state, 100000000);

    // Named from the parsed number, so "007" writes seed-7.keys.
    const std::string path = directory + "/seed-" + std::to_string(seed) + ".keys";
    std::ofstream file(path, std::ios::binary);
    for (const conquest::Key key : keys) file << conquest::formatKey(key);
    // A failed open, as when the directory does not exist, leaves the stream failed through the
    // writes above, so it is caught here.
    if (!file) {
      std::cerr << "scripted_keys: cannot write " << path << "\n";
      return 1;
    }
    std::cout << seed << ' ' << endingName(played.outcome.ending) << ' '
              << sideName(played.outcome.winner) << " keys " << played.keys << " fractions "
              << (fractions ? std::to_string(*fractions) : std::string("?")) << " cycles "
              << played.cycles << " presents " << played.presents << " pauses " << played.pauses
              << " pauseSteps " << played.pauseSteps << (played.lost ? " LOST" : "") << '\n';
  }
  return 0;
}
