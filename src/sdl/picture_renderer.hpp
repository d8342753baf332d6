#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "sdl/window_geometry.hpp"
#include "view/picture_paint.hpp"

namespace conquest {

// A solid rectangle drawn over the picture (the text cursor), in picture pixels.
struct Overlay {
  Rectangle pixels;
  std::uint32_t colour = 0;
};

// Brings the 640 x 350 picture to the window: whole-factor nearest-neighbour enlargement into a
// texture at least the size of the picture's place on the output, then linear filtering down to
// that place, the 4:3 (or square-pixel) rectangle centred between black bars. Lines stay even at
// every size, and high-DPI outputs are drawn at their full resolution.
//
// The finished frame is kept in a texture of the output's size, so a frame in which only the
// overlay changes (the cursor's blink) is one plain copy: scaling with filtering is by far the
// dearest step where the renderer draws in software. SDL's software renderer keeps its output
// from one frame to the next, so there such a frame mends only the overlay's place.
class PictureRenderer {
 public:
  PictureRenderer(SDL_Renderer* renderer, Aspect aspect);
  ~PictureRenderer();
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  // The colours of the next frames (the painted picture is copied).
  void setPicture(const PaintedPicture& picture);
  // Draws the frame into the renderer's output without presenting it; `whole` when the output's
  // contents may have been lost (the window was exposed). Returns the one part of the output it
  // changed when it only mended the overlay's places on an output that keeps everything else (a
  // blink of the cursor), none when it drew the whole picture.
  std::optional<Rectangle> drawFrame(const std::optional<Overlay>& overlay, bool whole);
  // Whether the output keeps what was drawn into it from one frame to the next.
  bool outputKept() const { return outputKept_; }
  // Where the picture goes in the output: by default (none) letterboxed in the whole output.
  void setPlace(std::optional<Rectangle> place);
  // The renderer lost the contents of its target textures, or (deviceLost) all its textures.
  void texturesLost(bool deviceLost);

 private:
  bool ensureSource();
  bool ensureEnlarged(Factors factors);
  bool ensureFrame(Size output);
  void drawPicture(Rectangle place);
  void destroyTextures();
  Rectangle placeIn(Size output) const;

  SDL_Renderer* renderer_;
  Aspect aspect_;
  std::optional<Rectangle> place_;
  std::unique_ptr<PaintedPicture> picture_;
  SDL_Texture* source_ = nullptr;    // 640 x 350, the picture's colours
  SDL_Texture* enlarged_ = nullptr;  // the picture times whole factors, nearest neighbour
  SDL_Texture* frame_ = nullptr;     // the output's size: the finished frame without overlay
  Factors enlargedFactors_{0, 0};
  Size frameSize_;
  bool sourceCurrent_ = false;             // source_ holds picture_
  bool enlargedCurrent_ = false;           // enlarged_ holds the current source
  bool frameCurrent_ = false;              // frame_ holds the current picture at the current size
  bool targetsWork_ = true;                // false: draw straight to the output instead
  bool outputKept_ = false;                // the renderer's output keeps its pixels after a present
  bool outputHoldsFrame_ = false;          // the output shows frame_ (and drawnOverlay_)
  std::optional<Rectangle> drawnOverlay_;  // where the overlay was drawn on the output
};

// The window's own events for a window drawn through `pictures`: closing it sets `closed`; its
// showing, exposure, resizing, maximising and restoring, and the renderer's losing its target
// textures or its device (which `pictures` is told), set `frameNeeded`. Other events do nothing.
void handleWindowEvent(const SDL_Event& event, PictureRenderer& pictures, bool& closed,
                       bool& frameNeeded);

}  // namespace conquest
