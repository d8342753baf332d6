#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/board_snapshot.hpp"
#include "screen/geometry.hpp"
#include "screen/pixel_buffer.hpp"

namespace conquest {

enum class DisplayMode { text, graphics };

// Copies `count` characters as std::memcpy does, inline: a text of a few characters goes in one
// or two fixed-size copies that overlap where the count needs it, instead of a library call whose
// dispatch costs more than the copy. Nothing outside either range is read or written.
template <std::size_t size>
void copyFixed(char* to, const char* from) {
  std::memcpy(to, from, size);
}
inline void copyCharacters(char* to, const char* from, std::size_t count) {
  if (count >= 16) {
    for (std::size_t at = 0; at + 16 < count; at += 16) copyFixed<16>(to + at, from + at);
    copyFixed<16>(to + count - 16, from + count - 16);
  } else if (count >= 8) {
    copyFixed<8>(to, from);
    copyFixed<8>(to + count - 8, from + count - 8);
  } else if (count >= 4) {
    copyFixed<4>(to, from);
    copyFixed<4>(to + count - 4, from + count - 4);
  } else if (count > 0) {
    // One to three: the first, the middle and the last, without a loop whose end the processor
    // would have to guess.
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
}

// The 640 x 350 picture and the 80 x 25 grid of what each text cell holds.
//
// The grid, the mode and the cursor are kept exactly at all times. Pixels are drawn lazily: the
// operations since the last clear are recorded and rasterised only when someone looks at the
// pixels, so a headless game pays for pixels only when a picture is shown or saved. The recorded
// list has a fixed capacity; when it is full it is rasterised into the buffer and started again,
// so nothing grows during play and every observable stays exact.
//
// A run of cell writes is recorded without its characters: when it is rasterised, its cells are
// read from the grid as it is then, followed up through the scrolls since. That is exact. A cell
// written again later holds the later character in the grid, but the later write, further down
// the list, then replaces the whole cell anyway, and whatever drawing came between; a cell that
// has scrolled off the grid has scrolled off the pixels too.
//
// Text cells are addressed like the cursor: rows 1..25 and columns 1..80. A cell write or an
// inversion outside the grid changes nothing.
class Picture {
 public:
  // How many operations the list holds before it is rasterised. Consecutive writes along one row
  // are kept as one operation.
  static constexpr int operationCapacity = 4096;

  Picture();

  // --- drawing (called by the screen services) ---
  void clear();                                                 // all background; the grid blank
  void drawLine(int x1, int y1, int x2, int y2);                // foreground pixels, grid untouched
  void writeCell(int row, int column, std::uint8_t character);  // glyph replaces the whole cell
  // Writes the characters into consecutive cells of one row from `column` on, as writeCell does
  // one by one; characters that fall outside the grid are not written. Cheaper than single
  // writes for a text or a run of blanks.
  void writeCells(int row, int column, std::string_view characters);
  // Writes `count` copies of one character from `column` on, as writeCells does; recorded as one
  // operation, with no characters stored (the blanks that clear a message line).
  void fillCells(int row, int column, int count, std::uint8_t character);
  // writeCells and fillCells for a run known to lie on the grid: row 1..25, `count` at least 1
  // and columns `column` to `column + count - 1` within 1..80. Inline and with nothing to clip,
  // for the screen services, which print every text this way.
  void writeRun(int row, int column, const char* characters, int count);
  void fillRun(int row, int column, int count, std::uint8_t character);
  // writeRun for texts one after another, `total` characters in all, recorded as the one run of
  // cells that writing them one by one would have made.
  void writeRuns(int row, int column, std::initializer_list<std::string_view> texts, int total);
  // Writes code 0 into cells 1..`width` of `row` and then the texts, `total` characters in all,
  // from `column` on, as fillRun(row, 1, width, 0) and then, for any characters,
  // writeRuns(row, column, texts, total) do (for 1 <= column and column + total - 1 <= width <=
  // 80), recorded as one run of the row's first `width` cells.
  void writeRowOver(int row, int column, std::initializer_list<std::string_view> texts, int total,
                    int width);
  void scrollUp();                              // everything up by one text row
  void invertCell(int row, int column);         // each pixel colour c becomes 15 - c
  void paintBoard(const BoardSnapshot& board);  // the whole board (after a clear)
  // paintBoard for a snapshot the caller writes into the one returned, every field of it, before
  // the picture is changed or looked at again: the board's copy is made in place.
  BoardSnapshot& boardToFill();
  void setMode(DisplayMode mode);
  void setCursor(int row, int column);
  // Whether the platform should show its own text cursor (start-up text screen, line input).
  void setTextCursorVisible(bool visible);

  // --- observation ---
  DisplayMode mode() const { return mode_; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  bool textCursorVisible() const { return textCursorVisible_; }
  // The character in a text cell; 0 for a cell never written, cleared or holding code 0, and for
  // a position outside the grid.
  std::uint8_t cell(int row, int column) const;
  // The 80 characters of a text row (1..25) as held, code 0 included.
  std::string_view row(int row) const;
  // The pixels, rasterised on demand.
  const PixelBuffer& pixels() const;
  // Grows with every change of the picture, the grid, the mode or the cursor.
  std::uint64_t version() const { return version_; }

 private:
  // What the list records, one type for each kind of drawing.
  struct Line {
    int x1, y1, x2, y2;
  };
  // A run of cell writes along one row, drawn from the grid: written when `scrollsThen` scrolls
  // had been made (the count scrolls_ then held).
  struct Cells {
    int row, column, count;
    std::uint32_t scrollsThen;
  };
  // `count` copies of one character along one row.
  struct Fill {
    int row, column, count;
    std::uint8_t character;
  };
  struct Scroll {};
  struct Invert {
    int row, column;
  };
  struct Board {};  // draws board_
  using Operation = std::variant<Line, Cells, Fill, Scroll, Invert, Board>;

  template <typename Drawing>
  void record(const Drawing& drawing);
  void recordCells(int row, int column, int count);
  void markRun(int row, int column, int count);
  void flush() const;
  void apply(const Line& line) const;
  void apply(const Cells& cells) const;
  void apply(const Fill& fill) const;
  void apply(const Scroll& scroll) const;
  void apply(const Invert& invert) const;
  void apply(const Board& board) const;
  void rasteriseCell(int row, int column, std::uint8_t character) const;

  std::array<std::array<std::uint8_t, textColumns>, textRows> grid_{};
  // Bit row - 1 set for every row that may hold a character other than 0 since the last clear,
  // so that a clear blanks only those rows (a board clears a grid holding two or three).
  std::uint32_t writtenRows_ = 0;
  static std::uint32_t rowBit(int row) { return std::uint32_t{1} << (row - 1); }
  DisplayMode mode_ = DisplayMode::text;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool textCursorVisible_ = false;
  std::uint64_t version_ = 0;

  // Lazy pixels: buffer_ (all background while bufferBlank_) followed by operations_. The buffer
  // is made the first time anyone looks at the pixels, so a game that shows none never allocates
  // or touches its 224,000 bytes; the list's room is reserved when the picture is made.
  mutable std::unique_ptr<PixelBuffer> buffer_;
  mutable bool bufferBlank_ = true;
  mutable std::vector<Operation> operations_;
  // Scrolls made since the picture was made, counted modulo 2^32 (only differences are used).
  std::uint32_t scrolls_ = 0;
  // Whether operations_ holds a board operation, which draws board_.
  mutable bool hasBoard_ = false;
  BoardSnapshot board_{};
};

inline void Picture::writeCell(int row, int column, std::uint8_t character) {
  if (row < 1 || row > textRows || column < 1 || column > textColumns) return;
  grid_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = character;
  markRun(row, column, 1);
}

inline void Picture::writeRun(int row, int column, const char* characters, int count) {
  copyCharacters(
      reinterpret_cast<char*>(
          &grid_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]),
      characters, static_cast<std::size_t>(count));
  markRun(row, column, count);
}

inline void Picture::writeRuns(int row, int column, std::initializer_list<std::string_view> texts,
                               int total) {
  char* to = reinterpret_cast<char*>(
      &grid_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]);
  for (const std::string_view text : texts) {
    copyCharacters(to, text.data(), text.size());
    to += text.size();
  }
  markRun(row, column, total);
}

inline void Picture::writeRowOver(int row, int column,
                                  std::initializer_list<std::string_view> texts, int total,
                                  int width) {
  char* const cells = reinterpret_cast<char*>(grid_[static_cast<std::size_t>(row - 1)].data());
  // Inline, the blanks of a width the caller knows are a few wide stores, which the texts then
  // overwrite.
  std::memset(cells, 0, static_cast<std::size_t>(width));
  char* to = cells + (column - 1);
  for (const std::string_view text : texts) {
    copyCharacters(to, text.data(), text.size());
    to += text.size();
  }
  if (total > 0) writtenRows_ |= rowBit(row);
  ++version_;
  recordCells(row, 1, width);
}

// What a run of characters written into the grid changes besides the cells: the row may now hold
// characters, the picture is newer, and the run is recorded.
inline void Picture::markRun(int row, int column, int count) {
  writtenRows_ |= rowBit(row);
  ++version_;
  recordCells(row, column, count);
}

inline void Picture::fillRun(int row, int column, int count, std::uint8_t character) {
  // A row that holds only code 0 already holds a fill of blanks of code 0 (the message rows are
  // cleared that way again and again): the grid is left as it is, and the fill only recorded.
  if (character != 0 || (writtenRows_ & rowBit(row)) != 0) {
    std::memset(&grid_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)],
                character, static_cast<std::size_t>(count));
  }
  if (character != 0) writtenRows_ |= rowBit(row);
  ++version_;
  record(Fill{row, column, count, character});
}

// Cells right behind the previous cell write on the same row extend that run, and cells within it
// are drawn by it already (a run's cells are drawn from the grid as it is then): no scroll can
// have come between, as a scroll is recorded too.
inline void Picture::recordCells(int row, int column, int count) {
  if (!operations_.empty()) {
    Cells* last = std::get_if<Cells>(&operations_.back());
    if (last != nullptr && last->row == row) {
      if (last->column + last->count == column) {
        last->count += count;
        return;
      }
      if (last->column <= column && column + count <= last->column + last->count) return;
    }
  }
  record(Cells{row, column, count, scrolls_});
}

// Made in its place in the list, with no operation built apart and copied in.
template <typename Drawing>
inline void Picture::record(const Drawing& drawing) {
  if (operations_.size() == operationCapacity) flush();
  operations_.emplace_back(std::in_place_type<Drawing>, drawing);
}

// Inline: the screen services move the cursor after every text they print.
inline void Picture::setCursor(int row, int column) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  cursorRow_ = row;
  cursorColumn_ = column;
  ++version_;
}

}  // namespace conquest
