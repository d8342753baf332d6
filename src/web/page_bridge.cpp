/*
 * Carries calls from the game's C++ to the JavaScript object Module.page and brings the answers
 * back as C++ values. Each crossing has two layers: a small JavaScript body that touches
 * Module.page, and a C++ function that turns bools, strings and sizes into the plain numbers and
 * pointers such a body can take. Text coming in is written to a malloc'd block that the C++ side
 * copies and frees; text going out is a pointer the script decodes during the call. The three
 * waiting calls suspend the C++ stack until a promise of the page settles, while the others return
 * at once.
 */
#include "web/page_bridge.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

// The page's script sets up Module.page before the game starts (page.js).

// clang-format off
// The key script's bytes after their count as four bytes; the caller frees the block.
EM_JS(unsigned char*, conquest_page_keys, (), {
  const text = Module.page.keyScript();
  const size = lengthBytesUTF8(text);
  const block = _malloc(size + 5);
  HEAPU32[block >> 2] = size;
  stringToUTF8(text, block + 4, size + 1);
  return block;
});
EM_JS(int, conquest_page_headless, (), { return Module.page.headless ? 1 : 0; });
EM_JS(int, conquest_page_storing, (), { return Module.page.storing ? 1 : 0; });
EM_JS(int, conquest_page_narrow, (), { return Module.page.narrow ? 1 : 0; });
// Tells a parameter that is absent (null) from one given with an empty value, since
// conquest_page_max_cycles returns an empty string for both.
EM_JS(int, conquest_page_max_cycles_given, (), { return Module.page.maxCyclesText !== null ? 1 : 0; });
// max-cycles='s value (ASCII digits when it is a limit at all); the caller frees it.
EM_JS(char*, conquest_page_max_cycles, (), {
  const text = Module.page.maxCyclesText || '';
  const size = lengthBytesUTF8(text) + 1;
  const block = _malloc(size);
  stringToUTF8(text, block, size);
  return block;
});
// The page's history (JSON lines, history.js), empty where the page keeps none; the caller
// frees it.
EM_JS(char*, conquest_page_history, (), {
  const text = Module.page.historyText ? Module.page.historyText() : '';
  const size = lengthBytesUTF8(text) + 1;
  const block = _malloc(size);
  stringToUTF8(text, block, size);
  return block;
});
EM_JS(void, conquest_show_picture, (const void* pixels, int x, int y, int width, int height), {
  Module.page.showPicture(pixels, x, y, width, height);
});
EM_JS(int, conquest_take_key, (), { return Module.page.takeKey(); });
// Suspends the caller without taking a key, so the key is still to be fetched with
// conquest_take_key afterwards.
EM_ASYNC_JS(void, conquest_key_arrives, (), { await Module.page.keyArrives(); });
EM_JS(int, conquest_store_key, (const char* script), {
  return Module.page.storeKey(UTF8ToString(script)) ? 1 : 0;
});
EM_JS(void, conquest_page_resuming, (int running), { Module.page.resuming(running !== 0); });
EM_ASYNC_JS(void, conquest_page_resume_yield, (double done, double total), {
  await Module.page.resumeYield(done, total);
});
EM_JS(int, conquest_page_held, (), { return Module.page.held ? 1 : 0; });
EM_ASYNC_JS(void, conquest_page_await_release, (), { await Module.page.released(); });
EM_JS(void, conquest_page_refused, (const char* message), {
  Module.page.refused(UTF8ToString(message));
});
EM_JS(void, conquest_page_finished, (const char* dump, const char* transcript,
                                    const char* stopped), {
  Module.page.finished(UTF8ToString(dump), UTF8ToString(transcript), UTF8ToString(stopped));
});
// clang-format on

namespace conquest {

PageParameters pageParameters() {
  PageParameters parameters;
  unsigned char* block = conquest_page_keys();
  // The block starts with the byte count, so a script "ab" takes 7 bytes: 4 for the count, 2 of
  // text and the closing NUL that stringToUTF8 writes.
  std::uint32_t size = 0;
  std::memcpy(&size, block, sizeof size);
  // Copies by count and not up to a NUL, because the script may hold NUL bytes that would cut it
  // short.
  parameters.keyScript.assign(reinterpret_cast<const char*>(block + 4), size);
  std::free(block);
  parameters.headless = conquest_page_headless() != 0;
  parameters.storing = conquest_page_storing() != 0;
  parameters.narrow = conquest_page_narrow() != 0;
  parameters.maxCyclesGiven = conquest_page_max_cycles_given() != 0;
  char* cycles = conquest_page_max_cycles();
  parameters.maxCycles = cycles;
  std::free(cycles);
  return parameters;
}

std::string pageHistory() {
  char* text = conquest_page_history();
  // The copy has to be made before the block is freed on the next line.
  std::string history = text;
  std::free(text);
  return history;
}

void pageShowPicture(const std::uint32_t* pixels, int cursorX, int cursorY, int cursorWidth,
                     int cursorHeight) {
  conquest_show_picture(pixels, cursorX, cursorY, cursorWidth, cursorHeight);
}

int pageTakeKey() {
  return conquest_take_key();
}

void pageKeyArrives() {
  conquest_key_arrives();
}

void pageResuming(bool running) {
  conquest_page_resuming(running ? 1 : 0);
}

void pageResumeYield(std::size_t done, std::size_t total) {
  // As doubles the counts reach the script as ordinary JavaScript numbers, exact up to 2^53.
  conquest_page_resume_yield(static_cast<double>(done), static_cast<double>(total));
}

bool pageHeld() {
  return conquest_page_held() != 0;
}

void pageAwaitRelease() {
  conquest_page_await_release();
}

void pageRefused(const std::string& message) {
  conquest_page_refused(message.c_str());
}

void pageFinished(const std::string& dump, const std::string& transcript,
                  const std::string& stopped) {
  conquest_page_finished(dump.c_str(), transcript.c_str(), stopped.c_str());
}

// A string_view need not end in a NUL, which UTF8ToString looks for, so the text is copied into a
// temporary string that lives until the call returns. The result is false when the page's storeKey
// reports failure.
bool PageStorage::write(std::string_view scriptText) {
  // A key's script text holds no NUL byte.
  return conquest_store_key(std::string(scriptText).c_str()) != 0;
}

}  // namespace conquest
