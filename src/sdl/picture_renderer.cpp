/*
 * Scales the painted picture to the window through a chain of cached textures: source_ holds the
 * picture, enlarged_ its whole-factor enlargement, frame_ the finished output. Each has a flag
 * telling whether it is current; a change clears the flags from that stage onwards, and the ensure
 * methods rebuild what is stale on the next drawFrame. The overlay goes onto the output after the
 * frame and never into frame_, which can therefore restore what the overlay covered.
 */
#include "sdl/picture_renderer.hpp"

#include <algorithm>

#include "screen/geometry.hpp"

namespace conquest {

namespace {

// The painted picture's 0xFFRRGGBB words read as 32-bit pixels with an unused top byte: the format
// of the usual X11 and desktop framebuffers, so that copies need no conversion, and with no alpha
// to blend.
constexpr Uint32 textureFormat = SDL_PIXELFORMAT_RGB888;

void setDrawColour(SDL_Renderer* renderer, std::uint32_t colour) {
  SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(colour >> 16),
                         static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour), 255);
}

// The smallest rectangle holding both; an empty one holds nothing.
Rectangle enclosing(Rectangle a, Rectangle b) {
  // Empty rectangles are sorted out first, since their corner would otherwise stretch the result.
  // For 8 x 2 rectangles at (10, 20) and (30, 20) the answer is (10, 20) with size 28 x 2.
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

SDL_Rect sdlRect(Rectangle r) {
  return {r.x, r.y, r.width, r.height};
}

}  // namespace

PictureRenderer::PictureRenderer(SDL_Renderer* renderer, Aspect aspect)
    : renderer_(renderer), aspect_(aspect), picture_(std::make_unique<PaintedPicture>()) {
  // Until the first setPicture, frames show the background colour instead of unset pixels.
  picture_->fill(paletteColour(background));
  targetsWork_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
  SDL_RendererInfo info{};
  outputKept_ =
      SDL_GetRendererInfo(renderer_, &info) == 0 && SDL_strcmp(info.name, "software") == 0;
}

PictureRenderer::~PictureRenderer() {
  destroyTextures();
}

// Clears the sizes and flags along with the pointers, so that the ensure methods create and fill
// everything anew.
void PictureRenderer::destroyTextures() {
  for (SDL_Texture** texture : {&frame_, &enlarged_, &source_}) {
    if (*texture != nullptr) SDL_DestroyTexture(*texture);
    *texture = nullptr;
  }
  enlargedFactors_ = {0, 0};
  frameSize_ = {};
  sourceCurrent_ = false;
  enlargedCurrent_ = false;
  frameCurrent_ = false;
}

// After a loss of target contents the textures themselves remain and only need redrawing; source_
// is a streaming texture, not a target, and stays current. A lost device takes all three.
void PictureRenderer::texturesLost(bool deviceLost) {
  outputHoldsFrame_ = false;
  if (deviceLost) {
    destroyTextures();
  } else {
    enlargedCurrent_ = false;
    frameCurrent_ = false;
  }
}

void PictureRenderer::setPlace(std::optional<Rectangle> place) {
  // Callers may set the place for every frame: an unchanged one keeps the finished frame. A new
  // one leaves enlarged_ alone, because ensureEnlarged compares the factors itself.
  if (place == place_) return;
  place_ = place;
  frameCurrent_ = false;
}

Rectangle PictureRenderer::placeIn(Size output) const {
  return place_ ? *place_ : letterbox(aspect_, output);
}

void PictureRenderer::setPicture(const PaintedPicture& picture) {
  *picture_ = picture;
  sourceCurrent_ = false;
  enlargedCurrent_ = false;
  frameCurrent_ = false;
}

bool PictureRenderer::ensureSource() {
  if (source_ == nullptr) {
    source_ = SDL_CreateTexture(renderer_, textureFormat, SDL_TEXTUREACCESS_STREAMING, screenWidth,
                                screenHeight);
    if (source_ == nullptr) return false;
    SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_NONE);
    sourceCurrent_ = false;
  }
  if (!sourceCurrent_) {
    if (SDL_UpdateTexture(source_, nullptr, picture_->data(),
                          static_cast<int>(screenWidth * sizeof(std::uint32_t))) != 0) {
      return false;
    }
    sourceCurrent_ = true;
  }
  return true;
}

// Needs a current source_, so drawPicture calls ensureSource first. The texture is rebuilt only
// when the factors change, not with every change of the window's size.
bool PictureRenderer::ensureEnlarged(Factors factors) {
  if (!targetsWork_) return false;
  if (enlarged_ == nullptr || factors != enlargedFactors_) {
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_ = SDL_CreateTexture(renderer_, textureFormat, SDL_TEXTUREACCESS_TARGET,
                                  screenWidth * factors.x, screenHeight * factors.y);
    enlargedFactors_ = factors;
    enlargedCurrent_ = false;
    if (enlarged_ == nullptr) return false;
    SDL_SetTextureBlendMode(enlarged_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
  }
  if (!enlargedCurrent_) {
    // Nearest for the whole-factor step keeps pixels sharp; the linear mode set on enlarged_
    // serves the later step down to the place. The mode is set each time because the fallback in
    // drawPicture switches source_ to linear.
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    // ensureFrame gets here with frame_ as the target, so the target is remembered and put back;
    // resetting to the output would send the rest of the frame to the wrong place.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, enlarged_) != 0) return false;
    SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, target);
    enlargedCurrent_ = true;
  }
  return true;
}

// Fills frame_ through drawPicture when the picture, the place or the output's size has changed,
// then returns the target to the output, where drawFrame goes on.
bool PictureRenderer::ensureFrame(Size output) {
  if (!targetsWork_) return false;
  if (frame_ == nullptr || output != frameSize_) {
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, textureFormat, SDL_TEXTUREACCESS_TARGET, output.width,
                               output.height);
    frameSize_ = output;
    frameCurrent_ = false;
    if (frame_ == nullptr) return false;
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  }
  if (!frameCurrent_) {
    if (SDL_SetRenderTarget(renderer_, frame_) != 0) return false;
    drawPicture(placeIn(output));
    SDL_SetRenderTarget(renderer_, nullptr);
    frameCurrent_ = true;
  }
  return true;
}

// The bars and the picture in its place, into the current render target.
void PictureRenderer::drawPicture(Rectangle place) {
  setDrawColour(renderer_, paletteColour(background));
  SDL_RenderClear(renderer_);
  if (!ensureSource()) return;
  const SDL_Rect destination = sdlRect(place);
  SDL_RendererInfo info{};
  Size limit;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    limit = {info.max_texture_width, info.max_texture_height};
  }
  if (ensureEnlarged(enlargeFactors({place.width, place.height}, limit))) {
    SDL_RenderCopy(renderer_, enlarged_, nullptr, &destination);
  } else {
    // Without render targets: one filtered step.
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, source_, nullptr, &destination);
  }
}

std::optional<Rectangle> PictureRenderer::drawFrame(const std::optional<Overlay>& overlay,
                                                    bool whole) {
  Size output;
  if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) return std::nullopt;
  const Rectangle place = placeIn(output);
  // Must be read before ensureFrame, which makes frame_ current again and would hide that the
  // output still shows an older frame.
  const bool frameKept = frame_ != nullptr && frameCurrent_ && output == frameSize_;
  const bool mendOnly = outputKept_ && outputHoldsFrame_ && frameKept && !whole;
  // Cleared in advance, so the paths that do not copy frame_ leave it false and the next call
  // draws in full.
  outputHoldsFrame_ = false;
  if (place.width <= 0 || place.height <= 0) {
    setDrawColour(renderer_, paletteColour(background));
    SDL_RenderClear(renderer_);
    return std::nullopt;
  }
  std::optional<Rectangle> mended;
  if (!ensureFrame(output)) {
    // A failure is remembered for good: from here on every frame is drawn straight to the output
    // with one filtered step.
    targetsWork_ = false;
    drawPicture(place);
  } else if (mendOnly) {
    // Copies the old overlay's place back from frame_ at the same coordinates, which erases the
    // overlay.
    if (drawnOverlay_) {
      const SDL_Rect restored = sdlRect(*drawnOverlay_);
      SDL_RenderCopy(renderer_, frame_, &restored, &restored);
    }
    // With no earlier overlay this is an empty rectangle, not none: the caller still learns that
    // the output was only mended, and enclosing ignores it when a new overlay is added.
    mended = drawnOverlay_.value_or(Rectangle{});
    outputHoldsFrame_ = true;
  } else {
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    outputHoldsFrame_ = true;
  }
  drawnOverlay_.reset();
  if (overlay) {
    const Rectangle drawn = mapToOutput(place, overlay->pixels);
    const SDL_Rect rect = sdlRect(drawn);
    setDrawColour(renderer_, overlay->colour);
    SDL_RenderFillRect(renderer_, &rect);
    drawnOverlay_ = drawn;
    if (mended) mended = enclosing(*mended, drawn);
  }
  return mended;
}

void handleWindowEvent(const SDL_Event& event, PictureRenderer& pictures, bool& closed,
                       bool& frameNeeded) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          frameNeeded = true;
          break;
        default:
          break;
      }
      break;
    // Only the target textures lost their contents here, while a device reset loses the source as
    // well; either way a new frame is needed.
    case SDL_RENDER_TARGETS_RESET:
      pictures.texturesLost(false);
      frameNeeded = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      pictures.texturesLost(true);
      frameNeeded = true;
      break;
    default:
      break;
  }
}

}  // namespace conquest
