#pragma once

#include <array>
#include <cstdint>

#include "view/game_view.hpp"
#include "view/picture_geometry.hpp"

namespace conquest {

// The fonts the panel's text is drawn in, always in whole pixels at the size each was made for or
// a whole multiple of it, never smoothed: the game's own 8 x 14 text font, and a 6 x 8 font of
// 5 x 7 glyphs for a panel too small to hold its rows in the 8 x 14 one.
enum class PanelFont { text, small };

// A cell of the font, in font pixels.
Size cellOf(PanelFont font);

// Whether pixel (x, y) of the cell (from its top left, in font pixels) is ink in the glyph of
// `character`: the printable characters 32..126 have shapes, every other code is blank.
bool glyphInk(PanelFont font, std::uint8_t character, int x, int y);

// One glyph of the 6 x 8 font: 8 pixel rows from the top of the cell; in each row bit 7 is the
// leftmost pixel. The glyphs use the 5 x 7 pixels at the cell's top left, so the last column and
// the last row of every cell stay blank, the gaps between characters and between rows.
using SmallGlyph = std::array<std::uint8_t, 8>;

const SmallGlyph& smallGlyph(std::uint8_t character);

// The board's marker of a side drawn in the 6 x 8 font's cell (the 8 x 14 font's cells take the
// board's own marker glyphs).
const SmallGlyph& smallMarker(Side side);

}  // namespace conquest
