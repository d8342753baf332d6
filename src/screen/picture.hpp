#pragma once

#include <array>
#include <cstdint>

#include "screen/board_snapshot.hpp"
#include "screen/geometry.hpp"
#include "screen/pixel_buffer.hpp"

namespace conquest {

enum class DisplayMode { text, graphics };

// The 640 x 350 picture and the 80 x 25 grid of what each text cell holds.
//
// The grid, the mode and the cursor are kept exactly at all times. Pixels are drawn lazily: the
// operations since the last clear are recorded and rasterised only when someone looks at the
// pixels, so a headless game pays for pixels only when a picture is shown or saved. The recorded
// list has a fixed capacity; when it is full it is rasterised into the buffer and started again,
// so nothing grows during play and every observable stays exact.
class Picture {
 public:
  Picture();

  // --- drawing (called by the screen services) ---
  void clear();                                                 // all background; the grid blank
  void drawLine(int x1, int y1, int x2, int y2);                // foreground pixels, grid untouched
  void writeCell(int row, int column, std::uint8_t character);  // glyph replaces the whole cell
  void scrollUp();                                              // everything up by one text row
  void invertCell(int row, int column);        // each pixel colour c becomes 15 - c
  void drawBoard(const BoardSnapshot& board);  // the whole board (after a clear)
  void setMode(DisplayMode mode);
  void setCursor(int row, int column);
  // Whether the platform should show its own text cursor (start-up text screen, line input).
  void setTextCursorVisible(bool visible);

  // --- observation ---
  DisplayMode mode() const { return mode_; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  bool textCursorVisible() const { return textCursorVisible_; }
  // The character in a text cell; 0 for a cell never written, cleared or holding code 0.
  std::uint8_t cell(int row, int column) const;
  // The pixels, rasterised on demand.
  const PixelBuffer& pixels() const;
  // Grows with every change of the picture, the grid, the mode or the cursor.
  std::uint64_t version() const { return version_; }

 private:
  struct Operation {
    std::uint8_t kind;
    std::uint8_t character;
    std::int16_t a, b, c, d;
  };
  static constexpr int operationCapacity = 4096;

  void record(const Operation& operation) const;
  void flush() const;
  void apply(const Operation& operation) const;

  std::array<std::array<std::uint8_t, textColumns>, textRows> grid_{};
  DisplayMode mode_ = DisplayMode::text;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool textCursorVisible_ = false;
  std::uint64_t version_ = 0;

  // Lazy pixels: buffer_ (valid unless bufferBlank_) followed by operations_[0..count_).
  mutable PixelBuffer buffer_;
  mutable bool bufferBlank_ = true;
  mutable std::array<Operation, operationCapacity> operations_{};
  mutable int count_ = 0;
  mutable bool hasBoard_ = false;
  mutable BoardSnapshot board_{};
};

}  // namespace conquest
