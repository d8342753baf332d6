// The function the page's script calls for the sides' tints and the continents' outlines as a
// layer over the canvas (view/ownership_tints.hpp), in the mode the mid-end gives, so that the
// page holds no copy of them.

#include "web/page_additions.hpp"

#include <emscripten.h>

#include <memory>
#include <string>

#include "view/ownership_tints.hpp"

namespace conquest {

namespace {

struct Shown {
  PixelBuffer pixels;
  bool board = false;  // the graphics screen (the map), not the text screen
  CountryOwners owners{};
  TintMode tints = TintMode::off;
};

Shown& shown() {
  static const auto kept = std::make_unique<Shown>();
  return *kept;
}

}  // namespace

void keepShownPicture(const Picture& picture) {
  shown().pixels = picture.pixels();
  shown().board = picture.mode() == DisplayMode::graphics;
}

void keepShownOwners(const GameView& view) {
  for (const CountryLine& country : view.board) {
    shown().owners[static_cast<std::size_t>(country.number)] = country.owner;
  }
}

void keepShownTints(TintMode mode) {
  shown().tints = mode;
}

}  // namespace conquest

extern "C" {

// The tints of the mode the mid-end last gave over the picture last shown, as 640 x 350 canvas
// pixels (R, G, B, A) that are transparent wherever the picture shows through, for the owners the
// panel was last told of. None (0) on the text screen or with no tints.
EMSCRIPTEN_KEEPALIVE const void* conquest_tint_layer() {
  using namespace conquest;
  if (shown().tints == TintMode::off || !shown().board) return nullptr;
  static const auto layer = std::make_unique<PaintedPicture>();
  layer->fill(0);
  paintTints(shown().pixels, shown().owners, shown().tints, *layer, PixelOrder::rgbaBytes);
  return layer->data();
}
}
