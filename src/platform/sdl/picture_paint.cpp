/*
 * Converts palette indices into opaque ARGB colours and locates the text cursor in picture pixels.
 * The foreground is the one entry whose colour depends on the kind of screen.
 */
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
// Rows count from 0 within the cell, so the cursor fills rows 11 and 12.
constexpr int cursorHeight = 2;

}  // namespace

std::uint32_t paletteColour(std::uint8_t entry) {
  return palette[entry & 15u];
}

std::uint32_t foregroundColour(bool textScreen) {
  return palette[textScreen ? textForeground : foreground];
}

void paintPicture(const PixelBuffer& pixels, bool textScreen, PaintedPicture& out) {
  std::array<std::uint32_t, 16> colours = palette;
  // Changing one entry of a local copy recolours all foreground pixels without touching the pixel
  // buffer.
  colours[foreground] = foregroundColour(textScreen);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = colours[pixels.pixels[i] & 15u];
}

std::optional<Rectangle> textCursorPixels(int row, int column) {
  if (row < 1 || row > textRows || column < 1 || column > textColumns) return std::nullopt;
  // Cells count from 1 and pixels from 0: row 2 starts at pixel row 14, so its cursor starts at
  // 25.
  return Rectangle{(column - 1) * cellWidth, (row - 1) * cellHeight + cursorTop, cellWidth,
                   cursorHeight};
}

}  // namespace conquest
