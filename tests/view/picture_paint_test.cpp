/*
 * Checks how a two-colour picture becomes 32-bit pixels, in which order their bytes lie, and where
 * the text cursor's underline falls. The fixture lights two opposite corners, and the painting
 * tests run them through paintPicture into one output buffer, reading single pixels back. The
 * palette and cursor tests need no picture, since they call plain functions of their arguments.
 */
#include "view/picture_paint.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace conquest {
namespace {

constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t grey = 0xFFAAAAAA;
constexpr std::uint32_t white = 0xFFFFFFFF;

// Rows follow one another without padding, so (639, 349) is element 349 * 640 + 639 = 223999, the
// last one. Nothing checks the range here.
std::uint32_t at(const PaintedPicture& out, int x, int y) {
  return out[static_cast<std::size_t>(y * screenWidth + x)];
}

struct PaintFixture : ::testing::Test {
  PaintFixture() {
    pixels->set(0, 0);
    pixels->set(639, 349);
  }
  std::unique_ptr<PixelBuffer> pixels = std::make_unique<PixelBuffer>();
  std::unique_ptr<PaintedPicture> out = std::make_unique<PaintedPicture>();
};

TEST_F(PaintFixture, GraphicsIsWhiteOnBlackAndTextLightGrey) {
  paintPicture(*pixels, false, *out);
  EXPECT_EQ(at(*out, 0, 0), white);
  EXPECT_EQ(at(*out, 639, 349), white);
  EXPECT_EQ(at(*out, 1, 0), black);
  EXPECT_EQ(at(*out, 0, 12), black);

  paintPicture(*pixels, true, *out);
  EXPECT_EQ(at(*out, 0, 0), grey);
  EXPECT_EQ(at(*out, 639, 349), grey);
  EXPECT_EQ(at(*out, 5, 5), black);
}

// A canvas takes the bytes R, G, B, A in memory order, whatever the machine's byte order.
TEST_F(PaintFixture, CanvasOrderHoldsTheSameColoursAsBytes) {
  pixels->set(1, 0);  // a second foreground pixel, beside a background one at (2, 0)
  // Copying the pixel out byte by byte shows its order in memory, which shifts on the integer
  // would hide. The index is x alone, so this reads the top row only.
  const auto bytesAt = [&](int x) {
    std::array<std::uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &(*out)[static_cast<std::size_t>(x)], bytes.size());
    return bytes;
  };
  paintPicture(*pixels, true, *out, PixelOrder::rgbaBytes);
  EXPECT_EQ(bytesAt(0), (std::array<std::uint8_t, 4>{0xAA, 0xAA, 0xAA, 0xFF}));
  EXPECT_EQ(bytesAt(2), (std::array<std::uint8_t, 4>{0x00, 0x00, 0x00, 0xFF}));
  paintPicture(*pixels, false, *out, PixelOrder::rgbaBytes);
  EXPECT_EQ(bytesAt(1), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(Palette, ColoursAreTheStandardOnesInTheirOrder) {
  EXPECT_EQ(paletteColour(1), 0xFF0000AAu);  // blue
  EXPECT_EQ(paletteColour(4), 0xFFAA0000u);  // red
  // Brown breaks the pattern of the dark colours: its green is 0x55, not the 0xAA that would make
  // a dark yellow.
  EXPECT_EQ(paletteColour(6), 0xFFAA5500u);  // brown
  EXPECT_EQ(paletteColour(14), 0xFFFFFF55u);
  EXPECT_EQ(paletteColour(0x1F), paletteColour(15));  // bounded to the 16 entries
}

TEST(TextCursor, UnderlinesTheBottomOfItsCell) {
  EXPECT_EQ(textCursorPixels(1, 1), (Rectangle{0, 11, 8, 2}));
  // Row and column count from 1 and cells are 8 by 14: x = 20 * 8 = 160, y = 1 * 14 + 11 = 25.
  EXPECT_EQ(textCursorPixels(2, 21), (Rectangle{160, 25, 8, 2}));
  EXPECT_EQ(textCursorPixels(25, 80), (Rectangle{632, 347, 8, 2}));
  EXPECT_FALSE(textCursorPixels(0, 1).has_value());
  EXPECT_FALSE(textCursorPixels(26, 1).has_value());
  EXPECT_FALSE(textCursorPixels(1, 81).has_value());
}

}  // namespace
}  // namespace conquest
