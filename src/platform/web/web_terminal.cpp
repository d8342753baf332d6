/*
 * Turns the game's picture into canvas pixels and feeds the game its keys. Both key calls go
 * through take(), which alone moves the script position; present() goes through show(), which
 * notes the version drawn so that an unchanged picture is skipped. Headless mode cuts off the
 * page's keys, the drawing by present() and the pauses.
 */
#include "platform/web/web_terminal.hpp"

#include <emscripten.h>

#include <array>
#include <string>
#include <utility>

#include "platform/key_script.hpp"
#include "platform/web/page_bridge.hpp"
#include "screen/picture.hpp"

namespace conquest {

namespace {

// The colours of the standard 16-colour palette as the canvas takes them: the bytes R, G, B, A
// in memory order.
constexpr std::uint32_t rgba(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  // Relies on WebAssembly's little-endian memory: rgba(0xAA, 0x55, 0x00) gives 0xFF0055AA, stored
  // as the bytes AA 55 00 FF.
  return 0xFF000000u | blue << 16 | green << 8 | red;
}
constexpr std::array<std::uint32_t, 16> palette = {
    rgba(0x00, 0x00, 0x00), rgba(0x00, 0x00, 0xAA), rgba(0x00, 0xAA, 0x00), rgba(0x00, 0xAA, 0xAA),
    rgba(0xAA, 0x00, 0x00), rgba(0xAA, 0x00, 0xAA), rgba(0xAA, 0x55, 0x00), rgba(0xAA, 0xAA, 0xAA),
    rgba(0x55, 0x55, 0x55), rgba(0x55, 0x55, 0xFF), rgba(0x55, 0xFF, 0x55), rgba(0x55, 0xFF, 0xFF),
    rgba(0xFF, 0x55, 0x55), rgba(0xFF, 0x55, 0xFF), rgba(0xFF, 0xFF, 0x55), rgba(0xFF, 0xFF, 0xFF),
};
// The start-up text screen's characters stand in light grey, as on a PC text screen; the
// graphics screen's in white.
constexpr std::uint8_t textScreenForeground = 7;

std::array<std::uint32_t, screenWidth * screenHeight> canvasPixels;

}  // namespace

WebTerminal::WebTerminal(std::vector<Key> script, PageMode mode)
    : script_(std::move(script)), mode_(mode) {}

void WebTerminal::show(const Picture& picture) {
  const bool textScreen = picture.mode() == DisplayMode::text;
  std::array<std::uint32_t, 16> colours = palette;
  colours[foreground] = palette[textScreen ? textScreenForeground : foreground];
  const PixelBuffer& pixels = picture.pixels();
  for (std::size_t i = 0; i < canvasPixels.size(); ++i) {
    canvasPixels[i] = colours[pixels.pixels[i] & 15u];
  }
  pageShowPicture(canvasPixels.data(), picture.textCursorVisible(), picture.cursorRow(),
                  picture.cursorColumn());
  // Without shownAny_, a first picture of version 0 would match the initial shownVersion_ and be
  // skipped by present().
  shownAny_ = true;
  shownVersion_ = picture.version();
}

void WebTerminal::present(const Picture& picture) {
  if (mode_ == PageMode::headless) return;
  if (shownAny_ && picture.version() == shownVersion_) return;
  show(picture);
}

std::optional<Key> WebTerminal::take() {
  if (scriptNext_ < script_.size()) return script_[scriptNext_++];
  if (mode_ == PageMode::headless) return std::nullopt;
  const int key = pageTakeKey();
  if (key < 0) return std::nullopt;
  // The negative answer must be ruled out before this unpacking: 0x3B00 splits into code 0 and
  // scan code 0x3B, but -1 would pass for a key of two 0xFF bytes.
  const Key taken{static_cast<std::uint8_t>(key & 0xFF), static_cast<std::uint8_t>(key >> 8)};
  // Scripted keys return before this point, so replaying a stored game does not record its keys
  // again.
  pageRecordKey(formatKey(taken).c_str());
  return taken;
}

std::optional<Key> WebTerminal::nextKey() {
  return take();
}

Key WebTerminal::waitKey() {
  for (;;) {
    if (const std::optional<Key> key = take()) return *key;
    if (mode_ == PageMode::headless) throw StopRequest{StopReason::keysExhausted};
    pageKeyArrives();  // sleeps until the page has a key
  }
}

void WebTerminal::pause(int steps) {
  if (mode_ == PageMode::headless || steps <= 0 || scriptedKeysLeft() > 0) return;
  emscripten_sleep(static_cast<unsigned>(steps));
}

}  // namespace conquest
