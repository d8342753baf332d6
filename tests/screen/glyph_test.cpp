#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "screen/glyphs.hpp"
#include "screen/pixel_buffer.hpp"

namespace conquest {
namespace {

using Point = std::pair<int, int>;

std::set<Point> litPixels(const PixelBuffer& pixels) {
  std::set<Point> lit;
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) {
      if (pixels.at(x, y) != background) lit.insert({x, y});
    }
  }
  return lit;
}

// A canvas that keeps every line it is given, in order.
struct LineLog {
  std::vector<std::array<int, 4>> lines;
  void drawLine(int x1, int y1, int x2, int y2) { lines.push_back({x1, y1, x2, y2}); }
};

TEST(GlyphTest, DigitFourLightsExactlyItsThreeStrokes) {
  auto pixels = std::make_unique<PixelBuffer>();
  drawDigit(*pixels, 4, 20, 30);
  std::set<Point> expected;
  for (int y = 31; y <= 35; ++y) expected.insert({22, y});  // left stroke down to row 5
  for (int x = 22; x <= 27; ++x) expected.insert({x, 35});  // bar at row 5
  for (int y = 31; y <= 37; ++y) expected.insert({27, y});  // full right side
  EXPECT_EQ(litPixels(*pixels), expected);
}

TEST(GlyphTest, HumanMarkerIsAStarCrossingAtItsCentre) {
  auto pixels = std::make_unique<PixelBuffer>();
  drawMarker(*pixels, 1.0f, 100, 200);
  std::set<Point> expected;
  for (int i = 1; i <= 7; ++i) {
    expected.insert({100 + i, 200 + i});  // falling diagonal
    expected.insert({108 - i, 200 + i});  // rising diagonal
    expected.insert({104, 200 + i});      // vertical
    expected.insert({100 + i, 204});      // horizontal
  }
  EXPECT_EQ(expected.size(), 25u);  // the four strokes share only the centre
  EXPECT_EQ(litPixels(*pixels), expected);
}

// Every glyph keeps to its square, leaving the origin's row and column empty; the digits use
// columns 2..7 only (the 1 only column 5) and the markers columns 1..7.
TEST(GlyphTest, EveryGlyphStaysInItsColumns) {
  struct Case {
    const char* name;
    const Glyph* glyph;
    int firstColumn, lastColumn;
  };
  std::vector<Case> cases = {{"1", &GlyphFont::digits[1], 5, 5},
                             {"human", &GlyphFont::humanMarker, 1, 7},
                             {"soviet", &GlyphFont::sovietMarker, 1, 7},
                             {"market", &GlyphFont::marketMarker, 1, 7}};
  for (int digit : {0, 2, 3, 4, 5, 6, 7, 8, 9}) {
    cases.push_back({"digit", &GlyphFont::digits[static_cast<std::size_t>(digit)], 2, 7});
  }
  for (const Case& c : cases) {
    auto pixels = std::make_unique<PixelBuffer>();
    drawGlyph(*pixels, *c.glyph, 10, 10);
    const std::set<Point> lit = litPixels(*pixels);
    ASSERT_FALSE(lit.empty()) << c.name;
    int minX = 99, maxX = 0, minY = 99, maxY = 0;
    for (const auto& [x, y] : lit) {
      minX = std::min(minX, x - 10);
      maxX = std::max(maxX, x - 10);
      minY = std::min(minY, y - 10);
      maxY = std::max(maxY, y - 10);
    }
    EXPECT_EQ(minX, c.firstColumn) << c.name;
    EXPECT_EQ(maxX, c.lastColumn) << c.name;
    EXPECT_EQ(minY, 1) << c.name;
    EXPECT_EQ(maxY, 7) << c.name;
  }
}

TEST(GlyphTest, MarkerFollowsTheStoredSideCode) {
  auto glyphLines = [](const Glyph& glyph) {
    LineLog log;
    drawGlyph(log, glyph, 5, 6);
    return log.lines;
  };
  const struct {
    float side;
    std::vector<std::array<int, 4>> expected;
  } cases[] = {
      {1.0f, glyphLines(GlyphFont::humanMarker)},
      {2.0f, glyphLines(GlyphFont::sovietMarker)},
      {0.0f, glyphLines(GlyphFont::marketMarker)},
      {-0.0f, glyphLines(GlyphFont::marketMarker)},  // equal to 0 when compared
      {3.0f, {}},
      {-1.0f, {}},
      {1.5f, {}},
      {0.99999994f, {}},  // compared exactly, not rounded
      {std::numeric_limits<float>::quiet_NaN(), {}},
  };
  for (const auto& c : cases) {
    LineLog log;
    drawMarker(log, c.side, 5, 6);
    EXPECT_EQ(log.lines, c.expected) << "side " << c.side;
  }
}

TEST(GlyphTest, DigitOutsideZeroToNineDrawsNothing) {
  LineLog log;
  drawDigit(log, -1, 0, 0);
  drawDigit(log, 10, 0, 0);
  EXPECT_TRUE(log.lines.empty());
}

// The digits drawNumber must draw at x, x + 7 and x + 14; -1 marks an empty position.
struct NumberCase {
  float value;
  std::array<int, 3> digits;
};

std::vector<std::array<int, 4>> expectedLines(const std::array<int, 3>& digits, int x, int y) {
  LineLog log;
  for (int position = 0; position < 3; ++position) {
    const int digit = digits[static_cast<std::size_t>(position)];
    if (digit >= 0) drawDigit(log, digit, x + 7 * position, y);
  }
  return log.lines;
}

TEST(GlyphTest, NumberDrawsItsDigitsSevenPixelsApart) {
  constexpr int none = -1;
  const NumberCase cases[] = {
      {0, {0, none, none}},       {7, {7, none, none}},
      {10, {1, 0, none}},         {45, {4, 5, none}},
      {100, {1, 0, 0}},           {105, {1, 0, 5}},
      {110, {1, 1, 0}},           {999, {9, 9, 9}},
      {1000, {none, 0, 0}},       {1234, {none, 3, 4}},
      {2005, {none, 0, 5}},       {2.5f, {2, none, none}},     // ties to even
      {3.5f, {4, none, none}},    {0.5f, {none, none, none}},  // rounds to 0
      {0.4f, {none, none, none}}, {15.5f, {1, 6, none}},
      {9.6f, {none, none, none}},  // rounds to 10
      {99.5f, {9, none, none}},    // units 9.5 round to 10
      {100.4f, {1, 0, none}},      // units 0.4 round to 0
      {109.6f, {1, 0, none}},      // units 9.6 round to 10
      {250.5f, {2, 5, none}},      // units 0.5 round to 0
      {-3, {none, none, none}},   {-0.4f, {none, none, none}},
      {-0.0f, {0, none, none}},  // exactly 0
  };
  for (const NumberCase& c : cases) {
    LineLog log;
    drawNumber(log, c.value, 40, 50);
    EXPECT_EQ(log.lines, expectedLines(c.digits, 40, 50)) << "value " << c.value;
  }
}

// Beyond the range in which the hundreds selector fits a 16-bit integer nothing is drawn.
TEST(GlyphTest, NumberOutsideTheDrawableRangeDrawsNothing) {
  constexpr int none = -1;
  constexpr float infinity = std::numeric_limits<float>::infinity();
  const NumberCase cases[] = {
      {3276799, {none, 9, 9}},         // the largest drawable count, hundreds 32767
      {3276799.75f, {none, 9, none}},  // units 9.75 round to 10
      {3276800, {none, none, none}},
      {1e30f, {none, none, none}},
      {infinity, {none, none, none}},
      {-32768, {none, none, none}},
      {-32769, {none, none, none}},
      {-infinity, {none, none, none}},
      {std::numeric_limits<float>::quiet_NaN(), {none, none, none}},
      {std::numeric_limits<float>::max(), {none, none, none}},
      {std::numeric_limits<float>::lowest(), {none, none, none}},
  };
  for (const NumberCase& c : cases) {
    LineLog log;
    drawNumber(log, c.value, 40, 50);
    EXPECT_EQ(log.lines, expectedLines(c.digits, 40, 50)) << "value " << c.value;
  }
}

TEST(GlyphTest, NumbersAtOneOriginOverlay) {
  auto both = std::make_unique<PixelBuffer>();
  drawNumber(*both, 1, 30, 30);
  drawNumber(*both, 7, 30, 30);
  auto one = std::make_unique<PixelBuffer>();
  drawNumber(*one, 1, 30, 30);
  auto seven = std::make_unique<PixelBuffer>();
  drawNumber(*seven, 7, 30, 30);
  std::set<Point> expected = litPixels(*one);
  expected.merge(litPixels(*seven));
  EXPECT_EQ(litPixels(*both), expected);
}

}  // namespace
}  // namespace conquest
