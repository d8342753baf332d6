// Fuzzes the whole game: the input bytes are the keys of one game, and the game is checked at
// every key and every cycle start with the same invariants as the random-play driver. The number
// of cycles is bounded, since once the human owns nothing the game asks for no keys.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "play/play.hpp"
#include "robustness/checking_terminal.hpp"
#include "session/key_script.hpp"

namespace {

using conquest::Key;

constexpr int maxCycles = 40;

// Every byte is a key a script can hold: printable characters as themselves, the control bytes
// of the script syntax as Enter, Backspace and Escape, the other low bytes as the named keys
// without a character, and the high bytes as the keys the game asks for most.
Key keyOf(std::uint8_t byte) {
  static constexpr std::uint8_t scanCodes[] = {72, 80, 75, 77, 71, 79, 73, 81, 82, 83,
                                               59, 60, 61, 62, 63, 64, 65, 66, 67, 68};
  static constexpr char common[] = "0123456789,.-E\rAPMRYNF \x08\x1b";
  if (byte >= 32 && byte <= 126) return Key::character(static_cast<char>(byte));
  if (byte == '\n' || byte == '\r') return Key::character(13);
  if (byte == 8 || byte == 127) return Key::character(8);
  if (byte == 27) return Key::character(27);
  if (byte < 32) return Key::scanCode(scanCodes[byte % 20]);
  return Key::character(common[(byte - 128) % (sizeof common - 1)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Key> keys;
  keys.reserve(size);
  for (std::size_t i = 0; i < size; ++i) keys.push_back(keyOf(data[i]));

  conquest::robustness::ResumeTerminal terminal(keys);
  const auto game = std::make_unique<conquest::Game>(terminal);
  terminal.watch(*game);
  try {
    conquest::runGame(*game, maxCycles);
  } catch (const conquest::robustness::InvariantFailure& failure) {
    // The keys played so far, as a script for `conquest --headless --max-cycles 40 --keys`.
    std::string script;
    for (Key key : terminal.keys()) script += conquest::formatKey(key);
    if (std::FILE* file = std::fopen("fuzz-game-failure.keys", "wb")) {
      std::fwrite(script.data(), 1, script.size(), file);
      std::fclose(file);
    }
    std::fprintf(stderr,
                 "invariant broken: %s\n%zu keys played, written to fuzz-game-failure.keys\n",
                 failure.what.c_str(), terminal.keys().size());
    std::abort();
  }
  return 0;
}
