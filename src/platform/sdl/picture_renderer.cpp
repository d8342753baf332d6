/*
 * Draws the picture into the window in two steps: enlarged without smoothing into a render target,
 * then fitted to the letterboxed area with linear filtering. This keeps pixel edges sharp at sizes
 * that are no exact multiple. Flags record which textures are up to date, so a frame redoes only
 * the stale steps. If render targets fail, drawing falls back to one filtered copy.
 */
#include "platform/sdl/picture_renderer.hpp"

#include "screen/geometry.hpp"

namespace conquest {

PictureRenderer::PictureRenderer(SDL_Renderer* renderer, Aspect aspect)
    : renderer_(renderer), aspect_(aspect), picture_(std::make_unique<PaintedPicture>()) {
  // A frame drawn before the first setPicture shows plain background.
  picture_->fill(paletteColour(background));
  targetsWork_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
}

// The textures belong to the renderer, so this object must go before the SDL renderer is
// destroyed.
PictureRenderer::~PictureRenderer() {
  destroyTextures();
}

void PictureRenderer::destroyTextures() {
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  if (source_ != nullptr) SDL_DestroyTexture(source_);
  enlarged_ = nullptr;
  source_ = nullptr;
  enlargedFactors_ = {0, 0};
  enlargedCurrent_ = false;
  pictureLoaded_ = false;
}

// A lost device invalidates the textures themselves; otherwise only the render target's contents
// are gone, and the source can refill it.
void PictureRenderer::texturesLost(bool deviceLost) {
  if (deviceLost) {
    destroyTextures();
  } else {
    enlargedCurrent_ = false;
  }
}

// Only copies and marks both textures stale; several pictures set between two frames cost one
// upload.
void PictureRenderer::setPicture(const PaintedPicture& picture) {
  *picture_ = picture;
  pictureLoaded_ = false;
  enlargedCurrent_ = false;
}

bool PictureRenderer::ensureSource() {
  if (source_ == nullptr) {
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                screenWidth, screenHeight);
    if (source_ == nullptr) return false;
    pictureLoaded_ = false;
  }
  if (!pictureLoaded_) {
    // The pitch is in bytes: 640 pixels of 4 bytes make 2560 per row.
    if (SDL_UpdateTexture(source_, nullptr, picture_->data(),
                          static_cast<int>(screenWidth * sizeof(std::uint32_t))) != 0) {
      return false;
    }
    pictureLoaded_ = true;
  }
  return true;
}

// Needs a successful ensureSource first, since it copies from that texture. False tells drawFrame
// to use the single-step copy.
bool PictureRenderer::ensureEnlarged(Factors factors) {
  if (!targetsWork_) return false;
  // Resizing the window keeps this texture as long as the factors stay the same. Factors of 2 and
  // 3 make it 1280 x 1050.
  if (enlarged_ == nullptr || factors != enlargedFactors_) {
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  screenWidth * factors.x, screenHeight * factors.y);
    enlargedFactors_ = factors;
    enlargedCurrent_ = false;
    if (enlarged_ == nullptr) {
      // Remembered, so later frames do not retry the failing step.
      targetsWork_ = false;
      return false;
    }
    SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
  }
  if (!enlargedCurrent_) {
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    if (SDL_SetRenderTarget(renderer_, enlarged_) != 0) {
      targetsWork_ = false;
      return false;
    }
    SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
    // Back to the window; otherwise the final copy would be drawn into the texture.
    SDL_SetRenderTarget(renderer_, nullptr);
    enlargedCurrent_ = true;
  }
  return true;
}

// Clears first, so the bars around the picture are black and an early return leaves a black frame.
// Presenting the frame is left to the caller.
void PictureRenderer::drawFrame() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Size output;
  if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) return;
  const Rectangle place = letterbox(aspect_, output);
  if (place.width <= 0 || place.height <= 0 || !ensureSource()) return;

  SDL_RendererInfo info{};
  Size limit;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    limit = {info.max_texture_width, info.max_texture_height};
  }
  const SDL_Rect destination{place.x, place.y, place.width, place.height};
  const Factors factors = enlargeFactors({place.width, place.height}, limit);
  if (ensureEnlarged(factors)) {
    SDL_RenderCopy(renderer_, enlarged_, nullptr, &destination);
  } else {
    // Without render targets: one filtered step, linear when shrinking or stretching unevenly.
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, source_, nullptr, &destination);
  }
}

}  // namespace conquest
