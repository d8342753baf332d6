/*
 * Paints a composed PanelPage into a pixel buffer, one buffer pixel for each font pixel.
 * paintPanel sizes and clears the buffer, paints the rows span by span, then draws the charts over
 * the rows the page names for them. Glyphs, fills, axes, lines and bars all reach the buffer
 * through PanelCanvas::set, which clips, so the code above it may compute positions outside the
 * panel. Painting is in layers: a cell's background has to be filled before its character, because
 * glyphs set ink pixels only.
 */
#include "sdl/panel_painter.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "screen/geometry.hpp"
#include "screen/glyphs.hpp"

namespace conquest {

namespace {

constexpr std::uint32_t panelBackground = 0xFF101010;
constexpr std::uint32_t plainColour = 0xFFC8C8C8;
constexpr std::uint32_t dimColour = 0xFF8C8C8C;
constexpr std::uint32_t invertedBackground = 0xFFE0E0E0;
constexpr std::uint32_t keyBackground = 0xFFFFFFFF;
constexpr std::uint32_t invertedText = 0xFF000000;

// Lines onto the panel's pixels, for the board's glyphs and the chart. `pattern` selects the
// pixels along the line: bit (n % 8) for the n-th pixel.
struct PanelCanvas {
  PanelPixels& out;
  std::uint32_t colour;
  std::uint8_t pattern = 0xFF;
  // Runs on from one drawLine call to the next, so a dash continues across the joints of a chart
  // line; a new canvas starts the pattern again.
  int step = 0;

  void set(int x, int y) {
    if (x < 0 || y < 0 || x >= out.width || y >= out.height) return;
    out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
               static_cast<std::size_t>(x)] = colour;
  }
  // Integer Bresenham in any direction, both ends included; equal ends give one pixel. From (0,0)
  // to (3,1) it visits (0,0), (1,0), (2,1) and (3,1).
  void drawLine(int x1, int y1, int x2, int y2) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      // The step advances for gaps and clipped pixels too, which keeps the dash in phase when part
      // of a line lies outside.
      if ((pattern >> (step++ % 8)) & 1) set(x1, y1);
      if (x1 == x2 && y1 == y2) return;
      // Taken once before either update, since both tests must see the same error for a diagonal
      // step to move x and y together.
      const int e2 = 2 * error;
      if (e2 >= dy) {
        error += dy;
        x1 += sx;
      }
      if (e2 <= dx) {
        error += dx;
        y1 += sy;
      }
    }
  }
};

void fillCell(PanelPixels& out, Size cell, int column, int row, std::uint32_t colour) {
  PanelCanvas canvas{out, colour};
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) canvas.set(column * cell.width + x, row * cell.height + y);
  }
}

// A character of `font` with its cell's top left at pixel (left, top).
void paintGlyph(PanelCanvas& canvas, PanelFont font, char c, int left, int top) {
  const Size cell = cellOf(font);
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      if (glyphInk(font, static_cast<std::uint8_t>(c), x, y)) canvas.set(left + x, top + y);
    }
  }
}

void paintCharacter(PanelPixels& out, PanelFont font, int column, int row, char c,
                    std::uint32_t colour) {
  const Size cell = cellOf(font);
  PanelCanvas canvas{out, colour};
  paintGlyph(canvas, font, c, column * cell.width, row * cell.height);
}

void paintMarker(PanelPixels& out, PanelFont font, int column, int row, Side side,
                 std::uint32_t colour) {
  const Size cell = cellOf(font);
  PanelCanvas canvas{out, colour};
  if (font == PanelFont::text) {
    // The 7 x 7 glyph sits where a capital's body does (rows 3..10 of the cell).
    drawMarker(canvas, code(side), column * cell.width, row * cell.height + 3);
    return;
  }
  const SmallGlyph& glyph = smallMarker(side);
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      // Bit 7 is the leftmost pixel, so the 6 columns of the small cell read bits 7 down to 2.
      if ((glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1) {
        canvas.set(column * cell.width + x, row * cell.height + y);
      }
    }
  }
}

// Where a chart of `rows` rows from `firstRow` draws: three cells in from the left for the
// scale, one from the right, a few pixels off the rows above and below; none when too small.
struct ChartArea {
  int left, top, width, height;
};
std::optional<ChartArea> chartArea(Size cell, int firstRow, int rows, int columns) {
  const int left = 3 * cell.width, top = firstRow * cell.height + 3;
  // With 8 x 14 cells, 39 columns and 7 rows this gives a left of 24, a width of 280 and a height
  // of 92.
  const int width = columns * cell.width - left - cell.width, height = rows * cell.height - 6;
  if (width < 8 || height < 8) return std::nullopt;
  return ChartArea{left, top, width, height};
}

// The chart: countries (0 to `chartTop`) upwards, cycles rightwards, one line a side, each its own
// dash.
void paintChart(PanelPixels& out, PanelFont font, const std::vector<CycleCounts>& history,
                int chartTop, int firstRow, int rows, int columns) {
  const Size cell = cellOf(font);
  const std::optional<ChartArea> area = chartArea(cell, firstRow, rows, columns);
  if (history.empty() || rows < 2 || !area) return;
  const auto [left, top, width, height] = *area;
  PanelCanvas axes{out, dimColour};
  axes.drawLine(left, top, left, top + height);
  axes.drawLine(left, top + height, left + width, top + height);
  // The scale's two ends beside the axis, placed by pixel rather than by cell.
  if (chartTop < 1) return;
  for (const int value : {chartTop, 0}) {
    // Centres the digits on the height of their value. Two digits in the 8-pixel font end before
    // pixel 18, clear of the axis at 24.
    const int y = top + height - value * height / chartTop - cell.height / 2;
    const std::string text = std::to_string(value);
    for (std::size_t i = 0; i < text.size(); ++i) {
      paintGlyph(axes, font, text[i], static_cast<int>(i) * cell.width + 2,
                 std::clamp(y, 0, out.height));
    }
  }
  const std::size_t n = history.size();
  // Multiplies before dividing so that the last cycle lands exactly on the right edge: 5 cycles
  // over a width of 280 fall at 0, 70, 140, 210 and 280.
  auto xOf = [&](std::size_t i) {
    return n == 1 ? left + width
                  : left + static_cast<int>(i * static_cast<std::size_t>(width) / (n - 1));
  };
  // The clamp keeps a count above chartTop on the chart's top edge. With chartTop 40 and a height
  // of 92, a count of 10 lies 23 pixels above the axis.
  auto yOf = [&](int count) {
    return top + height - std::clamp(count, 0, chartTop) * height / chartTop;
  };
  struct Series {
    int CycleCounts::*count;
    std::uint32_t colour;
    std::uint8_t pattern;
  };
  // 0xFF is a solid line, 0x0F four pixels on and four off, 0x11 every fourth pixel. They match
  // the legend samples in addSummary, so change both together. Later sides paint over earlier
  // ones.
  const Series series[] = {{&CycleCounts::human, 0xFFFFFFFF, 0xFF},
                           {&CycleCounts::soviet, 0xFFFF8080, 0x0F},
                           {&CycleCounts::market, 0xFF80C0FF, 0x11}};
  for (const Series& s : series) {
    PanelCanvas line{out, s.colour, s.pattern};
    // One cycle has no second point to join, so its count is drawn as a level line across the
    // whole chart.
    if (n == 1) {
      line.drawLine(left, yOf(history[0].*s.count), left + width, yOf(history[0].*s.count));
      continue;
    }
    for (std::size_t i = 1; i < n; ++i) {
      line.drawLine(xOf(i - 1), yOf(history[i - 1].*s.count), xOf(i), yOf(history[i].*s.count));
    }
  }
}

// The chart of the player's finished games: a bar each, oldest first, as tall as its cycles, won
// bright and lost red.
void paintGames(PanelPixels& out, Size cell, const std::vector<FinishedGame>& games, int firstRow,
                int rows, int columns) {
  const std::optional<ChartArea> area = chartArea(cell, firstRow, rows, columns);
  if (games.empty() || !area) return;
  const auto [left, top, width, height] = *area;
  // Starting from 1 keeps the division below valid when every game has 0 cycles.
  int tallest = 1;
  for (const FinishedGame& game : games) tallest = std::max(tallest, game.cycles);
  const int n = static_cast<int>(games.size());
  PanelCanvas axis{out, dimColour};
  axis.drawLine(left, top + height, left + width, top + height);
  for (int i = 0; i < n; ++i) {
    const FinishedGame& game = games[static_cast<std::size_t>(i)];
    PanelCanvas bar{out, game.won ? 0xFFFFFFFF : 0xFFFF8080};
    const int x0 = left + i * width / n;
    // The 2 leaves one blank column between bars: 5 games over 280 pixels give bars at 0 to 54, 56
    // to 110 and so on. With many games the max keeps each bar at least one pixel wide.
    const int x1 = std::max(x0, left + (i + 1) * width / n - 2);
    // Scaled to the longest game, with at least one pixel so that a very short game still shows.
    // The bar stops one pixel above the axis.
    const int tall = std::max(1, std::clamp(game.cycles, 0, tallest) * height / tallest);
    for (int x = x0; x <= x1; ++x) bar.drawLine(x, top + height - tall, x, top + height - 1);
  }
}

}  // namespace

void paintPanel(const PanelPage& page, const std::vector<CycleCounts>& history, int chartTop,
                const std::vector<FinishedGame>& games, int columns, int rows, PanelFont font,
                PanelPixels& out) {
  const Size cell = cellOf(font);
  out.width = std::max(columns, 0) * cell.width;
  out.height = std::max(rows, 0) * cell.height;
  // Clears whatever the buffer held before; rows the page doesn't fill keep this background.
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height),
                    panelBackground);
  for (int row = 0; row < rows && row < static_cast<int>(page.rows.size()); ++row) {
    int column = 0;
    for (const PanelSpan& span : page.rows[static_cast<std::size_t>(row)].spans) {
      const bool inverted = span.style == PanelStyle::heading || span.style == PanelStyle::key;
      const std::uint32_t ink = inverted                        ? invertedText
                                : span.style == PanelStyle::dim ? dimColour
                                                                : plainColour;
      // Used only for inverted spans; plain and dim text lies directly on the panel's background.
      const std::uint32_t paper =
          span.style == PanelStyle::key ? keyBackground : invertedBackground;
      if (span.marker) {
        if (column < columns) {
          if (inverted) fillCell(out, cell, column, row, paper);
          paintMarker(out, font, column, row, *span.marker, inverted ? invertedText : 0xFFFFFFFF);
        }
        // A marker takes one cell whatever its span's text, as PanelSpan::width() counts it. keyAt
        // relies on the same widths, so a click finds the span painted under it.
        ++column;
        continue;
      }
      for (const char c : span.text) {
        if (column >= columns) break;
        if (inverted) fillCell(out, cell, column, row, paper);
        paintCharacter(out, font, column, row, c, ink);
        ++column;
      }
    }
  }
  // composePanel leaves these rows empty and trims their number to what is in view; a chart left
  // too small by that is not drawn.
  if (page.chartRow >= 0) {
    paintChart(out, font, history, chartTop, page.chartRow, page.chartRows, columns);
  }
  if (page.barsRow >= 0) paintGames(out, cell, games, page.barsRow, page.barsRows, columns);
}

}  // namespace conquest
