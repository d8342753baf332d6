#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "screen/geometry.hpp"
#include "screen/pixel_buffer.hpp"
#include "view/picture_geometry.hpp"

namespace conquest {

// The colours the picture is shown in, shared by every edition that shows or saves it (the
// window, the page, the PNG screenshot).

// The standard 16-colour palette, each entry as 0xFFRRGGBB.
inline constexpr std::array<std::uint32_t, 16> standardPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// One painted pixel per picture pixel, row by row.
using PaintedPicture = std::array<std::uint32_t, screenWidth * screenHeight>;

// How a painted pixel holds its colour: as the number 0xAARRGGBB (the window's textures), or as
// the bytes R, G, B, A in memory order (a canvas's image data).
enum class PixelOrder { argbNumber, rgbaBytes };

// The colour of a palette entry of the standard 16-colour palette, as 0xFFRRGGBB.
std::uint32_t paletteColour(std::uint8_t entry);

// 0xAARRGGBB as the bytes R, G, B, A in memory, whatever the machine's byte order.
std::uint32_t inByteOrder(std::uint32_t colour);

// The colour the picture's foreground is shown in: white on the graphics screen, and light grey
// on the start-up text screen, which looks like a PC text screen.
std::uint32_t foregroundColour(bool textScreen);

// Turns the picture's palette entries into colours for the monitor.
void paintPicture(const PixelBuffer& pixels, bool textScreen, PaintedPicture& out,
                  PixelOrder order = PixelOrder::argbNumber);

// The picture pixels the text screen's underline cursor covers in a text cell (row 1..25,
// column 1..80); none for a cell off the grid.
std::optional<Rectangle> textCursorPixels(int row, int column);

}  // namespace conquest
