#include "view/picture_paint.hpp"

#include <cstring>

namespace conquest {

namespace {

// The text screen's characters stand in colour 7, light grey.
constexpr std::uint8_t textForeground = 7;

// The underline cursor covers these pixel rows of its 14-row cell.
constexpr int cursorTop = 11;
constexpr int cursorHeight = 2;

}  // namespace

// 0xAARRGGBB as the bytes R, G, B, A in memory, whatever the machine's byte order.
std::uint32_t inByteOrder(std::uint32_t colour) {
  const std::array<std::uint8_t, 4> bytes = {
      static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
      static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 24)};
  std::uint32_t painted = 0;
  std::memcpy(&painted, bytes.data(), sizeof painted);
  return painted;
}

std::uint32_t paletteColour(std::uint8_t entry) {
  return standardPalette[entry & 15u];
}

std::uint32_t foregroundColour(bool textScreen) {
  return standardPalette[textScreen ? textForeground : foreground];
}

void paintPicture(const PixelBuffer& pixels, bool textScreen, PaintedPicture& out,
                  PixelOrder order) {
  std::array<std::uint32_t, 16> colours = standardPalette;
  colours[foreground] = foregroundColour(textScreen);
  if (order == PixelOrder::rgbaBytes) {
    for (std::uint32_t& colour : colours) colour = inByteOrder(colour);
  }
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = colours[pixels.pixels[i] & 15u];
}

std::optional<Rectangle> textCursorPixels(int row, int column) {
  if (row < 1 || row > textRows || column < 1 || column > textColumns) return std::nullopt;
  return Rectangle{(column - 1) * cellWidth, (row - 1) * cellHeight + cursorTop, cellWidth,
                   cursorHeight};
}

}  // namespace conquest
