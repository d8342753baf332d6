#include "platform/sdl/picture_paint.hpp"

namespace conquest {

namespace {

constexpr std::array<std::uint32_t, 16> palette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// The text screen's characters stand in colour 7, light grey.
constexpr std::uint8_t textForeground = 7;

// The underline cursor covers these pixel rows of its 14-row cell.
constexpr int cursorTop = 11;
constexpr int cursorBottom = 12;

}  // namespace

std::uint32_t paletteColour(std::uint8_t entry) {
  return palette[entry & 15u];
}

void paintPicture(const PixelBuffer& pixels, const PaintStyle& style, PaintedPicture& out) {
  std::array<std::uint32_t, 16> colours = palette;
  if (style.textScreen) colours[foreground] = palette[textForeground];
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = colours[pixels.pixels[i] & 15u];

  const bool cursorInside = style.cursorRow >= 1 && style.cursorRow <= textRows &&
                            style.cursorColumn >= 1 && style.cursorColumn <= textColumns;
  if (!style.textScreen || !style.cursorShown || !cursorInside) return;
  const int left = (style.cursorColumn - 1) * cellWidth;
  const int top = (style.cursorRow - 1) * cellHeight;
  for (int y = top + cursorTop; y <= top + cursorBottom; ++y) {
    for (int x = left; x < left + cellWidth; ++x) {
      out[static_cast<std::size_t>(y * screenWidth + x)] = colours[foreground];
    }
  }
}

}  // namespace conquest
