#pragma once

#include <SDL.h>

#include <cstdint>

#include "screen/pixel_buffer.hpp"
#include "view/ownership_tints.hpp"
#include "view/picture_paint.hpp"

namespace conquest {

// The sides' tints and the continents' outlines in the window (view/ownership_tints.hpp). Tab
// steps through them: off, the sides, the sides and the continents. The game has no use for Tab
// (it delivers nothing to it), so the key is the window's own and never reaches the game or a
// record. They start off: the window first shows the game's picture as it was made.
class TintLayer {
 public:
  // Takes Tab; true when the event was the layer's own.
  bool handle(const SDL_Event& event);

  TintMode mode() const { return mode_; }
  void setMode(TintMode mode);
  // Counts the changes of mode.
  std::uint64_t version() const { return version_; }

  // Paints the tints of the mode into the picture's colours, by the countries' owners.
  void paint(const PixelBuffer& picture, const CountryOwners& owners,
             PaintedPicture& painted) const;

 private:
  TintMode mode_ = TintMode::off;
  std::uint64_t version_ = 0;
};

}  // namespace conquest
