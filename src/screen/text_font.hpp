#pragma once

#include <array>
#include <cstdint>

#include "screen/geometry.hpp"

namespace conquest {

// One 8 x 14 text glyph: 14 pixel rows from the top of the cell; in each row bit 7 is the leftmost
// pixel and a set bit is a foreground pixel.
using TextGlyph = std::array<std::uint8_t, cellHeight>;

// The glyph of a character in the text font. The printable characters 32..126 have shapes (the
// body of a capital in rows 2..11, descenders in rows 12 and 13); the blank (32), code 0 and every
// other code are empty.
const TextGlyph& textGlyph(std::uint8_t character);

}  // namespace conquest
