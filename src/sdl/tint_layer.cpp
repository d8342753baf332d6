/*
 * Keeps the window's tint mode with a counter of its changes, and paints the tints unless the mode
 * is off.
 */
#include "sdl/tint_layer.hpp"

namespace conquest {

bool TintLayer::handle(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.keysym.scancode != SDL_SCANCODE_TAB) return false;
  // Repeats of a held Tab are taken too, but do not step the mode.
  if (event.key.repeat == 0) setMode(nextTintMode(mode_));
  return true;
}

void TintLayer::setMode(TintMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  ++version_;
}

void TintLayer::paint(const PixelBuffer& picture, const CountryOwners& owners,
                      PaintedPicture& painted) const {
  if (mode_ == TintMode::off) return;
  paintTints(picture, owners, mode_, painted);
}

}  // namespace conquest
