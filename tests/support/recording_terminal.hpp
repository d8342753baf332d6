#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/picture.hpp"
#include "support/scripted_terminal.hpp"

namespace conquest::test {

// The pixels of one text cell, row by row.
using CellPixels = std::array<std::uint8_t, cellWidth * cellHeight>;

inline CellPixels cellPixels(const Picture& picture, int row, int column) {
  CellPixels cell{};
  const PixelBuffer& pixels = picture.pixels();
  for (int y = 0; y < cellHeight; ++y) {
    for (int x = 0; x < cellWidth; ++x) {
      cell[static_cast<std::size_t>(y * cellWidth + x)] =
          pixels.at((column - 1) * cellWidth + x, (row - 1) * cellHeight + y);
    }
  }
  return cell;
}

inline bool cellIs(const CellPixels& cell, std::uint8_t colour) {
  for (std::uint8_t p : cell) {
    if (p != colour) return false;
  }
  return true;
}

// What the terminal sees each time the game waits for a key: the cursor and its cell as the last
// present showed them.
struct WaitSnapshot {
  int row = 0;
  int column = 0;
  CellPixels cursorCell{};
  std::uint64_t version = 0;
  bool textCursorVisible = false;
};

// A scripted terminal that notes, at each wait for a key, the cursor and its cell as the last
// present showed them.
class RecordingTerminal : public ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  void present(const Picture& picture) override {
    ScriptedTerminal::present(picture);
    shown = &picture;
  }
  Key waitKey() override {
    WaitSnapshot snapshot;
    if (shown != nullptr) {
      snapshot.row = shown->cursorRow();
      snapshot.column = shown->cursorColumn();
      snapshot.cursorCell = cellPixels(*shown, snapshot.row, snapshot.column);
      snapshot.version = shown->version();
      snapshot.textCursorVisible = shown->textCursorVisible();
    }
    waits.push_back(snapshot);
    return ScriptedTerminal::waitKey();
  }

  const Picture* shown = nullptr;
  std::vector<WaitSnapshot> waits;
};

// The characters of `row` from column `from` to `to`, code 0 as '_'.
inline std::string rowText(const Picture& picture, int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) {
    const std::uint8_t c = picture.cell(row, column);
    text.push_back(c == 0 ? '_' : static_cast<char>(c));
  }
  return text;
}

}  // namespace conquest::test
