/*
 * Keeps a grid of characters that changes at once and a list of drawing operations that waits
 * until the pixels are wanted. Scrolls, lines, inversions and boards are recorded in call order;
 * flush() replays them in that order into the pixel buffer, because a scroll or inversion acts on
 * whatever pixels stand there by then. Reading characters through cell() or row() therefore draws
 * nothing, while pixels() draws first. Rows and columns count from 1, array indexes from 0.
 */
#include "screen/picture.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "screen/board.hpp"
#include "screen/text_font.hpp"

namespace conquest {
namespace {

using PixelRow = std::array<std::uint8_t, cellWidth>;

// The eight pixels of every possible glyph row, so a cell row is drawn by one copy.
constexpr std::array<PixelRow, 256> expandedRows = [] {
  std::array<PixelRow, 256> rows{};
  for (std::size_t bits = 0; bits < rows.size(); ++bits) {
    for (std::size_t x = 0; x < cellWidth; ++x) {
      // The highest bit is the leftmost pixel: 0x81 lights x 0 and x 7.
      rows[bits][x] = (bits & (0x80u >> x)) != 0 ? foreground : background;
    }
  }
  return rows;
}();

constexpr std::size_t pixelIndex(int x, int y) {
  return static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(x);
}

bool insideGrid(int row, int column) {
  return row >= 1 && row <= textRows && column >= 1 && column <= textColumns;
}

}  // namespace

Picture::Picture() {
  operations_.reserve(operationCapacity);
}

void Picture::clear() {
  // Each pass blanks the row of the lowest set bit, then rows &= rows - 1 drops that bit: 0b101
  // blanks grid_[0] and grid_[2]. A row whose bit is missing would keep its old characters.
  for (std::uint32_t rows = writtenRows_; rows != 0; rows &= rows - 1) {
    grid_[static_cast<std::size_t>(std::countr_zero(rows))] = {};
  }
  writtenRows_ = 0;
  operations_.clear();
  hasBoard_ = false;
  // The pixels are left stale here; the next flush() blanks them before it replays anything
  // recorded after this clear.
  bufferBlank_ = true;
  ++version_;
}

void Picture::drawLine(int x1, int y1, int x2, int y2) {
  record(Line{x1, y1, x2, y2});
  ++version_;
}

void Picture::writeCells(int row, int column, std::string_view characters) {
  if (row < 1 || row > textRows) return;
  // The part of the text that falls on columns 1..80.
  const long long first = std::max<long long>(column, 1);
  // The sum is taken in long long so that a large column cannot overflow int. Five characters at
  // column 78 give end 81 and a count of 3; at column -1 they give first 1, end 4 and skip 2.
  const long long end = std::min<long long>(
      static_cast<long long>(column) + static_cast<long long>(characters.size()), textColumns + 1);
  if (first >= end) return;
  const auto skip = static_cast<std::size_t>(first - column);
  const auto count = static_cast<int>(end - first);
  writeRun(row, static_cast<int>(first), characters.data() + skip, count);
}

void Picture::fillCells(int row, int column, int count, std::uint8_t character) {
  if (row < 1 || row > textRows) return;
  const long long first = std::max<long long>(column, 1);
  const long long end = std::min<long long>(
      static_cast<long long>(column) + static_cast<long long>(std::max(count, 0)), textColumns + 1);
  if (first >= end) return;
  fillRun(row, static_cast<int>(first), static_cast<int>(end - first), character);
}

void Picture::scrollUp() {
  for (std::size_t row = 1; row < grid_.size(); ++row) grid_[row - 1] = grid_[row];
  grid_.back() = {};
  // Bit 0 stands for row 1, so the bits move down along with the rows, and the blank bottom row is
  // left unmarked.
  writtenRows_ >>= 1;
  ++scrolls_;
  record(Scroll{});
  ++version_;
}

void Picture::invertCell(int row, int column) {
  if (!insideGrid(row, column)) return;
  record(Invert{row, column});
  ++version_;
}

void Picture::paintBoard(const BoardSnapshot& board) {
  boardToFill() = board;
}

// The caller fills the returned snapshot in place. The recorded operation holds no copy, so what
// board_ contains at the flush is what gets drawn.
BoardSnapshot& Picture::boardToFill() {
  // One snapshot is kept; a second board before the first was drawn draws the first now.
  if (hasBoard_) flush();
  record(Board{});
  hasBoard_ = true;
  ++version_;
  return board_;
}

void Picture::setMode(DisplayMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  ++version_;
}

void Picture::setTextCursorVisible(bool visible) {
  if (visible == textCursorVisible_) return;
  textCursorVisible_ = visible;
  ++version_;
}

std::uint8_t Picture::cell(int row, int column) const {
  if (!insideGrid(row, column)) return 0;
  return grid_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

std::string_view Picture::row(int row) const {
  // A row outside the grid yields the nearest one, unlike cell(), which answers 0. The view points
  // into grid_, so later writes show through it.
  const auto& cells = grid_[static_cast<std::size_t>(std::clamp(row, 1, textRows) - 1)];
  return {reinterpret_cast<const char*>(cells.data()), cells.size()};
}

const PixelBuffer& Picture::pixels() const {
  flush();
  return *buffer_;
}

void Picture::flush() const {
  if (!buffer_) buffer_ = std::make_unique<PixelBuffer>();
  if (bufferBlank_) {
    buffer_->clear();
    bufferBlank_ = false;
  }
  for (const Operation& operation : operations_) {
    std::visit([this](const auto& drawing) { apply(drawing); }, operation);
  }
  // Emptied after the replay so that nothing is drawn twice; an inversion repeated would undo
  // itself.
  operations_.clear();
  hasBoard_ = false;
}

void Picture::apply(const Line& line) const {
  buffer_->drawLine(line.x1, line.y1, line.x2, line.y2);
}

// Each character replaces its whole cell: glyph pixels foreground, all others background. The
// characters are those the grid holds now where the cells have scrolled to; cells scrolled off
// the grid are drawn blank, as their pixels will scroll off too.
void Picture::apply(const Cells& cells) const {
  // Text written on row 24 and followed by two scrolls is now at grid index 21, row 22. It is
  // still drawn at row 24, since the two scrolls replayed after it carry its pixels up.
  const std::uint32_t scrolledBy = scrolls_ - cells.scrollsThen;
  const bool onGrid = scrolledBy < static_cast<std::uint32_t>(cells.row);
  const auto* characters =
      onGrid ? grid_[static_cast<std::size_t>(cells.row) - 1 - scrolledBy].data() : nullptr;
  for (int i = 0; i < cells.count; ++i) {
    const int at = cells.column + i;
    rasteriseCell(cells.row, at,
                  onGrid ? characters[static_cast<std::size_t>(at - 1)] : std::uint8_t{0});
  }
}

void Picture::apply(const Fill& fill) const {
  for (int i = 0; i < fill.count; ++i) rasteriseCell(fill.row, fill.column + i, fill.character);
}

// Pixel rows 14..349 move to 0..335; the bottom text row becomes background.
void Picture::apply(const Scroll&) const {
  auto& pixels = buffer_->pixels;
  const std::size_t rowBytes = pixelIndex(0, cellHeight);
  // Source and destination overlap; copying forwards is sound because the destination starts
  // first.
  std::copy(pixels.begin() + rowBytes, pixels.end(), pixels.begin());
  std::fill(pixels.end() - rowBytes, pixels.end(), background);
}

void Picture::apply(const Invert& invert) const {
  const int top = (invert.row - 1) * cellHeight;
  const int left = (invert.column - 1) * cellWidth;
  for (int y = top; y < top + cellHeight; ++y) {
    for (int x = left; x < left + cellWidth; ++x) {
      std::uint8_t& pixel = buffer_->pixels[pixelIndex(x, y)];
      pixel = static_cast<std::uint8_t>(foreground - pixel);
    }
  }
}

void Picture::apply(const Board&) const {
  rasterBoard(*buffer_, board_);
}

void Picture::rasteriseCell(int row, int column, std::uint8_t character) const {
  const TextGlyph& glyph = textGlyph(character);
  const int top = (row - 1) * cellHeight;
  const int left = (column - 1) * cellWidth;
  for (int y = 0; y < cellHeight; ++y) {
    const PixelRow& pixels = expandedRows[glyph[static_cast<std::size_t>(y)]];
    std::copy(pixels.begin(), pixels.end(), buffer_->pixels.begin() + pixelIndex(left, top + y));
  }
}

}  // namespace conquest
