#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/window_geometry.hpp"
#include "screen/geometry.hpp"
#include "screen/pixel_buffer.hpp"

namespace conquest {

// One 0xAARRGGBB value per picture pixel, row by row.
using PaintedPicture = std::array<std::uint32_t, screenWidth * screenHeight>;

// The colour of a palette entry of the standard 16-colour palette, as 0xFFRRGGBB.
std::uint32_t paletteColour(std::uint8_t entry);

// The colour the picture's foreground is shown in: white on the graphics screen, and light grey
// on the start-up text screen, which looks like a PC text screen.
std::uint32_t foregroundColour(bool textScreen);

// Turns the picture's palette entries into colours for the monitor.
void paintPicture(const PixelBuffer& pixels, bool textScreen, PaintedPicture& out);

// The picture pixels the text screen's underline cursor covers in a text cell (row 1..25,
// column 1..80); none for a cell off the grid.
std::optional<Rectangle> textCursorPixels(int row, int column);

}  // namespace conquest
