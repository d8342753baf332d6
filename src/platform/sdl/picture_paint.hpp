#pragma once

#include <array>
#include <cstdint>

#include "screen/geometry.hpp"
#include "screen/pixel_buffer.hpp"

namespace conquest {

// How the picture's colours are shown: the start-up text screen as a PC text screen (light grey
// on black, with its own underline cursor), the graphics screen white on black.
struct PaintStyle {
  bool textScreen = false;
  bool cursorShown = false;  // the text cursor, in its visible phase
  int cursorRow = 1;         // 1..25
  int cursorColumn = 1;      // 1..80
};

// One 0xAARRGGBB value per picture pixel, row by row.
using PaintedPicture = std::array<std::uint32_t, screenWidth * screenHeight>;

// The colour of a palette entry of the standard 16-colour palette, as 0xFFRRGGBB.
std::uint32_t paletteColour(std::uint8_t entry);

// Turns the picture's palette entries into colours for the monitor.
void paintPicture(const PixelBuffer& pixels, const PaintStyle& style, PaintedPicture& out);

}  // namespace conquest
