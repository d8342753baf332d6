#include "screen/board.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "screen/board_tables.hpp"
#include "screen/glyphs.hpp"

namespace conquest {

namespace {

// Every field of `board` from the tables; index 0, which no country has, is 0.
void writeSnapshot(BoardSnapshot& board, const WorldTable& world, const SideTally& tally) {
  // Whole rows: a copy of a known size, which the compiler makes without a library call.
  board.owner = world.cell[ownerSlot];
  board.armies = world.cell[armiesSlot];
  board.owner[0] = 0;
  board.armies[0] = 0;
  board.humanCountries = tally.humanCountries;
  board.sovietCountries = tally.sovietCountries;
  board.marketCountries = tally.marketCountries;
}

}  // namespace

BoardSnapshot snapshotOf(const WorldTable& world, const SideTally& tally) {
  BoardSnapshot board;
  writeSnapshot(board, world, tally);
  return board;
}

// The snapshot goes straight into the picture's own: a board is drawn after every attack, and a
// snapshot made apart and copied in cost more than the rest of the board's drawing.
void drawBoardFromTables(ScreenServices& screen, const WorldTable& world, const SideTally& tally) {
  screen.clearScreen();
  writeSnapshot(screen.boardPictureToFill(), world, tally);
}

namespace {

// Draws into the pixels exactly as PixelBuffer::drawLine does, with level and upright lines
// (nearly all of the board) filled as runs instead of traced pixel by pixel.
struct RunCanvas {
  PixelBuffer& pixels;

  void drawLine(int x1, int y1, int x2, int y2) {
    if (y1 == y2) {
      if (y1 < 0 || y1 >= screenHeight) return;
      const int from = std::max(std::min(x1, x2), 0);
      const int to = std::min(std::max(x1, x2), screenWidth - 1);
      if (from > to) return;
      std::uint8_t* row = pixels.pixels.data() + static_cast<std::ptrdiff_t>(y1) * screenWidth;
      std::fill(row + from, row + to + 1, foreground);
    } else if (x1 == x2) {
      if (x1 < 0 || x1 >= screenWidth) return;
      const int from = std::max(std::min(y1, y2), 0);
      const int to = std::min(std::max(y1, y2), screenHeight - 1);
      if (from > to) return;
      std::uint8_t* cell =
          pixels.pixels.data() + static_cast<std::ptrdiff_t>(from) * screenWidth + x1;
      for (int y = from; y <= to; ++y, cell += screenWidth) *cell = foreground;
    } else {
      pixels.drawLine(x1, y1, x2, y2);
    }
  }
};

}  // namespace

void rasterBoard(PixelBuffer& buffer, const BoardSnapshot& board) {
  RunCanvas pixels{buffer};
  drawMarker(pixels, code(Side::human), 550, 90);
  drawNumber(pixels, board.humanCountries, 557, 90);
  drawMarker(pixels, code(Side::sovietBlock), 550, 99);
  drawNumber(pixels, board.sovietCountries, 557, 99);
  drawMarker(pixels, code(Side::commonMarket), 550, 108);
  drawNumber(pixels, board.marketCountries, 557, 108);

  for (const OutlineSegment& s : boardOutline) pixels.drawLine(s.x1, s.y1, s.x2, s.y2);

  for (const LabelRow& row : labelTable) {
    const auto country = static_cast<std::size_t>(row.country);
    if (row.country < 10) {
      drawDigit(pixels, row.country, row.labelX, row.labelY);
    } else {
      drawDigit(pixels, row.country / 10, row.labelX, row.labelY);
      drawDigit(pixels, row.country % 10, row.labelX + GlyphFont::digitAdvance, row.labelY);
    }
    drawMarker(pixels, board.owner[country], row.markerX, row.markerY);
    drawNumber(pixels, board.armies[country], row.armiesX, row.armiesY);
  }
}

}  // namespace conquest
