#include "sdl/window_geometry.hpp"

#include <algorithm>
#include <cstdint>

#include "screen/geometry.hpp"

namespace conquest {

namespace {

// Whole-number division rounding up, for non-negative numerators and positive divisors.
int ceilDivide(int numerator, int divisor) {
  return numerator <= 0 ? 0 : (numerator - 1) / divisor + 1;
}

// The largest factor that keeps `factor * unit` within `limit` (no bound for a limit of 0).
int boundedFactor(int wanted, int unit, int limit) {
  const int factor = std::max(wanted, 1);
  if (limit <= 0) return factor;
  return std::clamp(limit / unit, 1, factor);
}

}  // namespace

Size baseSize(Aspect aspect) {
  return aspect == Aspect::square ? Size{screenWidth, screenHeight} : Size{640, 480};
}

Size initialWindowSize(Aspect aspect, int scale, Size usable) {
  const Size base = baseSize(aspect);
  int factor = scale;
  if (factor <= 0) {
    factor = std::min(usable.width / base.width, usable.height / base.height);
  }
  factor = std::clamp(factor, 1, maxWindowScale);
  return {base.width * factor, base.height * factor};
}

Rectangle letterbox(Aspect aspect, Size output) {
  if (output.width <= 0 || output.height <= 0) return {};
  const Size base = baseSize(aspect);
  const std::int64_t outputWidth = output.width;
  const std::int64_t outputHeight = output.height;
  std::int64_t width = outputWidth;
  std::int64_t height = outputHeight;
  if (outputWidth * base.height <= outputHeight * base.width) {
    // Bars above and below: the full width, the height that keeps the shape (rounded).
    height =
        std::min(outputHeight, (2 * outputWidth * base.height + base.width) / (2 * base.width));
  } else {
    // Bars left and right.
    width =
        std::min(outputWidth, (2 * outputHeight * base.width + base.height) / (2 * base.height));
  }
  const int w = static_cast<int>(std::max<std::int64_t>(width, 1));
  const int h = static_cast<int>(std::max<std::int64_t>(height, 1));
  return {(output.width - w) / 2, (output.height - h) / 2, w, h};
}

namespace {
// The first output pixel at or after picture coordinate `at` along an axis of `picture` pixels
// shown on `length` output pixels starting at `start`.
int mapEdge(int start, int length, int picture, int at) {
  return start + static_cast<int>((static_cast<std::int64_t>(at) * length + picture / 2) / picture);
}
}  // namespace

Rectangle mapToOutput(Rectangle place, Rectangle pixels) {
  const int left = mapEdge(place.x, place.width, screenWidth, pixels.x);
  const int right = mapEdge(place.x, place.width, screenWidth, pixels.x + pixels.width);
  const int top = mapEdge(place.y, place.height, screenHeight, pixels.y);
  const int bottom = mapEdge(place.y, place.height, screenHeight, pixels.y + pixels.height);
  return {left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
}

Factors enlargeFactors(Size target, Size limit) {
  return {boundedFactor(ceilDivide(target.width, screenWidth), screenWidth, limit.width),
          boundedFactor(ceilDivide(target.height, screenHeight), screenHeight, limit.height)};
}

}  // namespace conquest
