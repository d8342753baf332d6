// The panel's fonts: each character's glyph its own, the digits above all, and the small font's
// gaps between characters and rows.
#include "sdl/panel_font.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace conquest {
namespace {

// A glyph as text, a row a line, for comparing and for a failure's message.
std::string drawn(PanelFont font, std::uint8_t character) {
  const Size cell = cellOf(font);
  std::string text;
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) text += glyphInk(font, character, x, y) ? '#' : '.';
    text += '\n';
  }
  return text;
}

TEST(PanelFont, EveryGlyphDiffersAndTheDigitsAboveAll) {
  EXPECT_EQ(cellOf(PanelFont::text), (Size{8, 14}));
  EXPECT_EQ(cellOf(PanelFont::small), (Size{6, 8}));
  for (const PanelFont font : {PanelFont::text, PanelFont::small}) {
    SCOPED_TRACE(font == PanelFont::small ? "6 x 8" : "8 x 14");
    // Every digit against every printable character (0 against O and 8, 1 against l and I, 5
    // against S...), each inked.
    for (char digit = '0'; digit <= '9'; ++digit) {
      EXPECT_NE(drawn(font, static_cast<std::uint8_t>(digit)), drawn(font, ' ')) << digit;
      for (int other = 32; other < 127; ++other) {
        if (other == digit) continue;
        EXPECT_NE(drawn(font, static_cast<std::uint8_t>(digit)),
                  drawn(font, static_cast<std::uint8_t>(other)))
            << digit << " and " << static_cast<char>(other);
      }
    }
    // Outside the printable range, and outside the cell, nothing.
    EXPECT_EQ(drawn(font, 0), drawn(font, ' '));
    EXPECT_EQ(drawn(font, 200), drawn(font, ' '));
    EXPECT_FALSE(glyphInk(font, '8', -1, 0));
    EXPECT_FALSE(glyphInk(font, '8', 0, cellOf(font).height));
  }
  // The small font, which the window's tests read back cell by cell: each printable glyph its
  // own, the last column and row blank, and the markers unlike any character.
  std::vector<std::string> seen;
  for (int c = 32; c < 127; ++c) {
    const std::string glyph = drawn(PanelFont::small, static_cast<std::uint8_t>(c));
    for (std::size_t other = 0; other < seen.size(); ++other) {
      EXPECT_NE(glyph, seen[other])
          << static_cast<char>(c) << " and " << static_cast<char>(32 + other);
    }
    seen.push_back(glyph);
    const SmallGlyph& rows = smallGlyph(static_cast<std::uint8_t>(c));
    EXPECT_EQ(rows[7], 0) << static_cast<char>(c);
    for (const std::uint8_t row : rows) EXPECT_EQ(row & 0x07, 0) << static_cast<char>(c);
  }
  for (const Side side : {Side::human, Side::sovietBlock, Side::commonMarket}) {
    for (int c = 32; c < 127; ++c) {
      EXPECT_NE(smallMarker(side), smallGlyph(static_cast<std::uint8_t>(c)));
    }
  }
  EXPECT_NE(smallMarker(Side::human), smallMarker(Side::sovietBlock));
  EXPECT_NE(smallMarker(Side::sovietBlock), smallMarker(Side::commonMarket));
}

}  // namespace
}  // namespace conquest
