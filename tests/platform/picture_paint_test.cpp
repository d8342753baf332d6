/*
 * Paints a pixel buffer with two opposite corners set in both colour modes, then checks cursor
 * rectangles computed from 1-based text rows and columns.
 */
#include "platform/picture_paint.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace conquest {
namespace {

constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t grey = 0xFFAAAAAA;
constexpr std::uint32_t white = 0xFFFFFFFF;

// Pixels lie row by row, so an x of screenWidth or more would land in a later row.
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

  // Reuses the same output, so the white corners must be overwritten.
  paintPicture(*pixels, true, *out);
  EXPECT_EQ(at(*out, 0, 0), grey);
  EXPECT_EQ(at(*out, 639, 349), grey);
  EXPECT_EQ(at(*out, 5, 5), black);
}

TEST(TextCursor, UnderlinesTheBottomOfItsCell) {
  EXPECT_EQ(textCursorPixels(1, 1), (Rectangle{0, 11, 8, 2}));
  // Cells are 8 by 14 pixels: x = 20 * 8 = 160, y = 14 + 11 = 25.
  EXPECT_EQ(textCursorPixels(2, 21), (Rectangle{160, 25, 8, 2}));
  EXPECT_EQ(textCursorPixels(25, 80), (Rectangle{632, 347, 8, 2}));
  // Positions outside the 25 by 80 grid give no rectangle.
  EXPECT_FALSE(textCursorPixels(0, 1).has_value());
  EXPECT_FALSE(textCursorPixels(26, 1).has_value());
  EXPECT_FALSE(textCursorPixels(1, 81).has_value());
}

}  // namespace
}  // namespace conquest
