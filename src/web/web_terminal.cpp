#include "web/web_terminal.hpp"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "screen/picture.hpp"
#include "view/picture_paint.hpp"
#include "web/page_additions.hpp"
#include "web/page_bridge.hpp"
#include "web/page_reporter.hpp"

namespace conquest {

void showOnPage(const Picture& picture) {
  static const auto canvasPixels = std::make_unique<PaintedPicture>();
  paintPicture(picture.pixels(), picture.mode() == DisplayMode::text, *canvasPixels,
               PixelOrder::rgbaBytes);
  std::optional<Rectangle> cursor;
  if (picture.textCursorVisible())
    cursor = textCursorPixels(picture.cursorRow(), picture.cursorColumn());
  const Rectangle shown = cursor.value_or(Rectangle{});
  keepShownPicture(picture);  // for the tints the page lays over it
  pageShowPicture(canvasPixels->data(), shown.x, shown.y, shown.width, shown.height);
}

void WebTerminal::report() {
  if (reporter_ != nullptr && !resuming_) reporter_->send();
}

void WebTerminal::present(const Picture& picture) {
  if (resuming_) return;  // drawn once, at the first present after resuming
  report();
  if (shownAny_ && picture.version() == shownVersion_) return;
  showOnPage(picture);
  shownAny_ = true;
  shownVersion_ = picture.version();
}

std::optional<Key> WebTerminal::takeKey() {
  const int key = pageTakeKey();
  if (key < 0) return std::nullopt;
  return Key{static_cast<std::uint8_t>(key & 0xFF), static_cast<std::uint8_t>((key >> 8) & 0xFF)};
}

Key WebTerminal::waitKey() {
  for (;;) {
    if (const std::optional<Key> key = takeKey()) return *key;
    report();
    pageKeyArrives();  // sleeps until the page has a key
  }
}

void WebTerminal::pause(int steps) {
  if (resuming_) {
    // The resume terminal pauses for no time before each scripted key: the place to hand the
    // browser its thread back now and then.
    const double now = emscripten_get_now();
    if (now - sliceStart_ < resumeSlice) return;
    const std::size_t left = keysLeft_ ? keysLeft_() : 0;
    pageResumeYield(scriptKeys_ - std::min(left, scriptKeys_), scriptKeys_);
    sliceStart_ = emscripten_get_now();
    return;
  }
  report();
  if (steps > 0) emscripten_sleep(static_cast<unsigned>(steps));
  // While the replay viewer is open a computer's turn stops at its next pause, so that leaving
  // the viewer finds the game as it was.
  while (pageHeld()) pageAwaitRelease();
}

void WebTerminal::resuming(bool running) {
  if (running == resuming_) return;
  resuming_ = running;
  sliceStart_ = emscripten_get_now();
  // What resuming left goes to the page while it still gathers the resumed lines, to be shown
  // and made live in one go.
  if (!running) report();
  pageResuming(running);
}

void WebTerminal::followResume(std::function<std::size_t()> keysLeft, std::size_t total) {
  keysLeft_ = std::move(keysLeft);
  scriptKeys_ = total;
}

}  // namespace conquest
