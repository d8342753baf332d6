#pragma once

#include <array>
#include <cstdint>

#include "screen/geometry.hpp"

namespace conquest {

// 640 x 350 pixels, one byte each holding a palette colour (0 background, 15 foreground).
struct PixelBuffer {
  std::array<std::uint8_t, screenWidth * screenHeight> pixels{};

  std::uint8_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * screenWidth + x)];
  }
  // Sets one pixel to the foreground colour; points off the screen are ignored.
  void set(int x, int y) {
    if (x >= 0 && x < screenWidth && y >= 0 && y < screenHeight) {
      pixels[static_cast<std::size_t>(y * screenWidth + x)] = foreground;
    }
  }
  void clear() { pixels.fill(background); }
  // The standard integer line from (x1, y1) to (x2, y2), both end points set.
  void drawLine(int x1, int y1, int x2, int y2);
};

}  // namespace conquest
