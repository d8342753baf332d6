#pragma once

#include <SDL.h>

#include <memory>

#include "platform/sdl/picture_paint.hpp"
#include "platform/window_geometry.hpp"

namespace conquest {

// Brings the 640 x 350 picture to the window: whole-factor nearest-neighbour enlargement into a
// texture at least the size of the picture's place on the output, then linear filtering down to
// that place, the 4:3 (or square-pixel) rectangle centred between black bars. Lines stay even at
// every size, and high-DPI outputs are drawn at their full resolution.
class PictureRenderer {
 public:
  PictureRenderer(SDL_Renderer* renderer, Aspect aspect);
  ~PictureRenderer();
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  // The colours of the next frame (the painted picture is copied to the renderer).
  void setPicture(const PaintedPicture& picture);
  // Draws the whole frame into the renderer's output without presenting it.
  void drawFrame();
  // The renderer lost the contents of its target textures, or (deviceLost) all its textures.
  void texturesLost(bool deviceLost);

 private:
  bool ensureSource();
  bool ensureEnlarged(Factors factors);
  void destroyTextures();

  SDL_Renderer* renderer_;
  Aspect aspect_;
  SDL_Texture* source_ = nullptr;    // 640 x 350, the picture's colours
  SDL_Texture* enlarged_ = nullptr;  // the picture times whole factors, nearest neighbour
  Factors enlargedFactors_{0, 0};
  bool enlargedCurrent_ = false;  // enlarged_ holds the current source
  bool targetsWork_ = true;       // false: copy the source straight to the output instead
  std::unique_ptr<PaintedPicture> picture_;
  bool pictureLoaded_ = false;  // source_ holds picture_
};

}  // namespace conquest
