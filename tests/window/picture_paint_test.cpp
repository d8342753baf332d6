/*
 * Checks the painter that also draws the text cursor: it takes the pixels and a screen state of
 * text mode, cursor shown, row and column, and fills a 32-bit picture. The fixture lights two
 * opposite corners, and the tests repaint one output buffer, so each call has to replace what the
 * last one left.
 */
#include "platform/sdl/picture_paint.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace conquest {
namespace {

constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t grey = 0xFFAAAAAA;
constexpr std::uint32_t white = 0xFFFFFFFF;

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
  // The cursor is asked for at row 1, column 1, whose underline would cover (0, 12); that pixel
  // staying black shows that graphics mode ignores it.
  paintPicture(*pixels, {false, true, 1, 1}, *out);  // no text cursor on the graphics screen
  EXPECT_EQ(at(*out, 0, 0), white);
  EXPECT_EQ(at(*out, 639, 349), white);
  EXPECT_EQ(at(*out, 1, 0), black);
  EXPECT_EQ(at(*out, 0, 12), black);

  paintPicture(*pixels, {true, false, 1, 1}, *out);
  EXPECT_EQ(at(*out, 0, 0), grey);
  EXPECT_EQ(at(*out, 639, 349), grey);
  EXPECT_EQ(at(*out, 5, 5), black);
}

TEST_F(PaintFixture, TextCursorUnderlinesItsCellWhenShown) {
  paintPicture(*pixels, {true, true, 2, 21}, *out);
  const int left = 20 * cellWidth;
  const int top = cellHeight;
  for (int y = top; y < top + cellHeight; ++y) {
    // The scan takes in one column on either side of the cell, to catch an underline that is too
    // wide or shifted.
    for (int x = left - 1; x <= left + cellWidth; ++x) {
      const bool underline = x >= left && x < left + cellWidth && (y == top + 11 || y == top + 12);
      EXPECT_EQ(at(*out, x, y), underline ? grey : black) << x << "," << y;
    }
  }
  // Off the grid: nothing drawn, nothing written outside the picture.
  paintPicture(*pixels, {true, true, 26, 81}, *out);
  paintPicture(*pixels, {true, true, 0, 0}, *out);
  paintPicture(*pixels, {true, true, 25, 80}, *out);
  // Row 347 is 24 * 14 + 11, the underline's first row in the last cell. The corner at row 349 is
  // lit by the fixture and would prove nothing.
  EXPECT_EQ(at(*out, 639, 347), grey);
}

}  // namespace
}  // namespace conquest
