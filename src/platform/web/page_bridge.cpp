/*
 * Passes the game's calls on to the script's Module.page object through JavaScript functions
 * embedded in the C++. Pointers cross as plain addresses in the program's memory, and only the
 * wait for a key suspends the game.
 */
#include "platform/web/page_bridge.hpp"

#include <emscripten.h>

// The page's script sets up Module.page before the game starts (page.js).

EM_JS(void, conquest_show_picture, (const void* pixels, int cursorVisible, int row, int column),
      { Module.page.showPicture(pixels, !!cursorVisible, row, column); });
EM_JS(int, conquest_take_key, (), { return Module.page.takeKey(); });
EM_ASYNC_JS(void, conquest_key_arrives, (), { await Module.page.keyArrives(); });
// UTF8ToString copies the text into a JavaScript string, so the pointer need only stay valid
// during the call.
EM_JS(void, conquest_record_key, (const char* script),
      { Module.page.recordKey(UTF8ToString(script)); });

namespace conquest {

void pageShowPicture(const std::uint32_t* pixels, bool cursorVisible, int row, int column) {
  conquest_show_picture(pixels, cursorVisible ? 1 : 0, row, column);
}

int pageTakeKey() {
  return conquest_take_key();
}

void pageKeyArrives() {
  conquest_key_arrives();
}

void pageRecordKey(const char* script) {
  conquest_record_key(script);
}

}  // namespace conquest
