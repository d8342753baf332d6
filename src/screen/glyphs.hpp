#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "world/world.hpp"

namespace conquest {

// The board's own font: ten digits and one marker per side, each a short list of line segments
// with offsets 1..7 from the glyph origin, so a glyph lies in the 7 x 7 square right of and below
// its origin and the origin's row and column stay empty.
struct GlyphSegment {
  std::int8_t x1, y1, x2, y2;
};

struct Glyph {
  GlyphSegment segments[5];  // the first `count` are used
  int count;
};

// A surface the glyphs can be drawn on: a PixelBuffer, or the screen services.
template <typename Canvas>
concept LineCanvas = requires(Canvas& canvas, int v) {
  canvas.drawLine(v, v, v, v);
};

struct GlyphFont {
  // clang-format off
  static constexpr std::array<Glyph, 10> digits{{
      /* 0 */ {{{2, 1, 7, 1}, {7, 1, 7, 7}, {7, 7, 2, 7}, {2, 7, 2, 1}}, 4},
      /* 1 */ {{{5, 1, 5, 7}}, 1},
      /* 2 */ {{{2, 1, 7, 1}, {7, 1, 7, 3}, {7, 3, 2, 7}, {2, 7, 7, 7}}, 4},
      /* 3 */ {{{2, 1, 7, 1}, {7, 1, 7, 7}, {7, 7, 2, 7}, {3, 4, 7, 4}}, 4},
      /* 4 */ {{{2, 1, 2, 5}, {2, 5, 7, 5}, {7, 1, 7, 7}}, 3},
      /* 5 */ {{{2, 1, 7, 1}, {2, 1, 2, 4}, {2, 4, 7, 4}, {7, 4, 7, 7}, {7, 7, 2, 7}}, 5},
      /* 6 */ {{{2, 1, 7, 1}, {2, 1, 2, 7}, {2, 4, 7, 4}, {7, 4, 7, 7}, {7, 7, 2, 7}}, 5},
      /* 7 */ {{{2, 1, 7, 1}, {7, 1, 7, 3}, {7, 3, 2, 7}}, 3},
      /* 8 */ {{{2, 1, 7, 1}, {2, 1, 2, 7}, {2, 4, 7, 4}, {7, 7, 7, 1}, {7, 7, 2, 7}}, 5},
      /* 9 */ {{{2, 1, 7, 1}, {2, 1, 2, 4}, {2, 4, 7, 4}, {7, 1, 7, 7}}, 4},
  }};
  static constexpr Glyph humanMarker{{{1, 1, 7, 7}, {7, 1, 1, 7}, {4, 1, 4, 7}, {1, 4, 7, 4}}, 4};
  static constexpr Glyph sovietMarker{{{4, 1, 7, 4}, {7, 4, 4, 7}, {4, 7, 1, 4}, {1, 4, 4, 1}}, 4};
  static constexpr Glyph marketMarker{{{4, 1, 7, 7}, {7, 7, 1, 7}, {1, 7, 4, 1}}, 3};
  // clang-format on

  // Consecutive digits of one number stand this far apart in x.
  static constexpr int digitAdvance = 7;
};

template <LineCanvas Canvas>
void drawGlyph(Canvas& canvas, const Glyph& glyph, int x, int y) {
  for (int i = 0; i < glyph.count; ++i) {
    const GlyphSegment& s = glyph.segments[i];
    canvas.drawLine(x + s.x1, y + s.y1, x + s.x2, y + s.y2);
  }
}

// Draws the digit 0..9 with its origin at (x, y); any other digit draws nothing.
template <LineCanvas Canvas>
void drawDigit(Canvas& canvas, int digit, int x, int y) {
  if (digit < 0 || digit > 9) return;
  drawGlyph(canvas, GlyphFont::digits[static_cast<std::size_t>(digit)], x, y);
}

// Draws the marker of the side whose stored code is `side`, compared exactly in the order human,
// Soviet Block, Common Market; a value that is no side's code draws nothing.
template <LineCanvas Canvas>
void drawMarker(Canvas& canvas, float side, int x, int y) {
  const std::optional<Side> owner = sideOf(side);
  if (!owner) return;
  switch (*owner) {
    case Side::human:
      drawGlyph(canvas, GlyphFont::humanMarker, x, y);
      return;
    case Side::sovietBlock:
      drawGlyph(canvas, GlyphFont::sovietMarker, x, y);
      return;
    case Side::commonMarket:
      drawGlyph(canvas, GlyphFont::marketMarker, x, y);
      return;
  }
}

// Draws a count of up to three digits from (x, y), 7 pixels a digit, in single precision like every
// game quantity: no leading zero; a zero tens or units digit inside a longer number drawn as 0;
// from 1000 on the hundreds position stays empty and only the last two digits follow; the units
// are rounded half to even and left empty when that gives 0 or 10; negatives draw nothing.
// Values from 3276800 on (a hundreds count beyond 32767), below -32768, and NaN draw nothing at
// all, so every selector fits a 16-bit integer before it is converted.
template <LineCanvas Canvas>
void drawNumber(Canvas& canvas, float value, int x, int y) {
  if (!(value >= -32768.0f && value < 3276800.0f)) return;  // NaN fails both tests
  float v = value;
  constexpr int step = GlyphFont::digitAdvance;
  if (v >= 100.0f) {
    const float h = std::floor(v / 100.0f);  // 1..32767
    if (h <= 9.0f) drawDigit(canvas, static_cast<int>(h), x, y);
    v -= 100.0f * h;
    x += step;
    if (v < 10.0f) {
      drawDigit(canvas, 0, x, y);
      x += step;
    }
  }
  if (v >= 10.0f) {
    const float t = std::floor(v / 10.0f);  // 1..9
    drawDigit(canvas, static_cast<int>(t), x, y);
    v -= 10.0f * t;
    x += step;
  }
  if (v == 0.0f) {
    drawDigit(canvas, 0, x, y);
    return;
  }
  const float u = std::nearbyint(v);  // the default rounding: to nearest, ties to even
  if (u >= 1.0f && u <= 9.0f) drawDigit(canvas, static_cast<int>(u), x, y);
}

}  // namespace conquest
