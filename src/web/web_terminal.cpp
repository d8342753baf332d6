#include "web/web_terminal.hpp"

#include <emscripten.h>

#include <memory>

#include "screen/picture.hpp"
#include "view/picture_paint.hpp"
#include "web/page_additions.hpp"
#include "web/page_bridge.hpp"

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

void WebTerminal::present(const Picture& picture) {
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
    pageKeyArrives();  // sleeps until the page has a key
  }
}

void WebTerminal::pause(int steps) {
  if (steps > 0) emscripten_sleep(static_cast<unsigned>(steps));
}

}  // namespace conquest
