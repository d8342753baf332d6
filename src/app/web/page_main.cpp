// The page's game: composes the core with the web terminal, as main.cpp composes it with the
// headless runner and the window.

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/game.hpp"
#include "platform/dump.hpp"
#include "platform/key_script.hpp"
#include "platform/web/page_reporter.hpp"
#include "platform/web/web_terminal.hpp"
#include "play/play.hpp"

namespace {

// The page's parameters and results, through page.js (Module.page).
// The key script's bytes (its text in UTF-8, NUL bytes included), after their count as four
// bytes; the game frees the block.
EM_JS(unsigned char*, conquest_page_keys, (), {
  const text = Module.page.keyScript();
  const size = lengthBytesUTF8(text);
  const block = _malloc(size + 5);
  HEAPU32[block >> 2] = size;
  stringToUTF8(text, block + 4, size + 1);
  return block;
});
EM_JS(int, conquest_page_headless, (), { return Module.page.headless ? 1 : 0; });
EM_JS(int, conquest_page_max_cycles, (), { return Module.page.maxCycles; });
EM_JS(void, conquest_page_refused, (const char* message),
      { Module.page.refused(UTF8ToString(message)); });
EM_JS(void, conquest_page_world, (const float* cells), { Module.page.world(cells); });
EM_JS(void, conquest_page_finished, (const char* dump, const char* transcript),
      { Module.page.finished(UTF8ToString(dump), UTF8ToString(transcript)); });

std::string pageKeyScript() {
  unsigned char* block = conquest_page_keys();
  std::uint32_t size = 0;
  std::memcpy(&size, block, sizeof size);
  std::string bytes(reinterpret_cast<const char*>(block + 4), size);
  std::free(block);
  return bytes;
}

}  // namespace

int main() {
  using namespace conquest;
  const PageMode mode = conquest_page_headless() != 0 ? PageMode::headless : PageMode::play;
  const int maxCycles = conquest_page_max_cycles();
  std::vector<Key> keys;
  try {
    keys = parseKeyScript(pageKeyScript());
  } catch (const KeyScriptError& bad) {
    conquest_page_refused((std::string("conquest: key script 'keys=', ") + bad.what()).c_str());
    return 2;
  }

  WebTerminal terminal(std::move(keys), mode);
  PageReporter reporter(mode == PageMode::play);
  const auto game = std::make_unique<Game>(terminal, &reporter);  // large; made once, before play
  // The panel reads owners, armies and neighbours from the world table itself, never the pixels.
  conquest_page_world(game->world.cell[0].data());
  const Outcome outcome = runGame(*game, maxCycles >= 1 ? maxCycles : defaultMaxCycles);
  game->screen.reportMessageRows();  // the messages still on the screen end the log
  reporter.sendLog();
  terminal.show(game->screen.picture());
  conquest_page_finished(formatDump(*game, outcome).c_str(), reporter.log().transcript().c_str());
  return 0;
}
