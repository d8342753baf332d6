/*
 * Turns a frame back into the panel's text: readPanel makes a bit pattern of each printable glyph,
 * samples every cell of the layout in the same bit order and looks for an equal pattern, and the
 * two helpers search or print the rows it returns. Matching is exact, so the layout must be the
 * one the frame was drawn with.
 */
#include "sdl/panel_reading.hpp"

#include <bitset>
#include <cstddef>

#include "sdl/panel_font.hpp"

namespace conquest::test {

std::vector<std::string> readPanel(const Image& frame, const PanelLayout& layout) {
  std::vector<std::string> rows;
  const int k = static_cast<int>(layout.textScale);  // whole scales only
  const Size cell = cellOf(layout.font);
  // Bright means the three channels add up to more than 288: 0xAAAAAA gives 510, black 0.
  auto bright = [&](int x, int y) {
    const std::uint32_t p = frame.at(x, y);
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 0x60;
  };
  // The paper is the colour of a pixel of the cell that no glyph sets: the 8 x 14 font's top left,
  // the 6 x 8 font's bottom right.
  const int paperX = layout.font == PanelFont::small ? cell.width - 1 : 0;
  const int paperY = layout.font == PanelFont::small ? cell.height - 1 : 0;
  // Each pixel of a cell is one bit, row by row.
  using Cell = std::bitset<8 * 14>;
  const auto bit = [&](int x, int y) { return static_cast<std::size_t>(y * cell.width + x); };
  std::vector<Cell> glyphs;
  for (int c = 32; c < 127; ++c) {
    Cell& glyph = glyphs.emplace_back();
    for (int y = 0; y < cell.height; ++y) {
      for (int x = 0; x < cell.width; ++x) {
        glyph[bit(x, y)] = glyphInk(layout.font, static_cast<std::uint8_t>(c), x, y);
      }
    }
  }
  for (int row = 0; row < layout.rows; ++row) {
    std::string text;
    for (int column = 0; column < layout.columns; ++column) {
      const int left = layout.text.x + column * cell.width * k;
      const int top = layout.text.y + row * cell.height * k;
      const bool paper = bright(left + paperX * k, top + paperY * k);
      Cell read;
      for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
          // Sampling at k / 2 takes the middle of an enlarged pixel, and differing from the paper
          // counts as ink whichever of the two is brighter.
          read[bit(x, y)] = bright(left + x * k + k / 2, top + y * k + k / 2) != paper;
        }
      }
      char found = '?';
      // A real question mark also leaves '?' here, so the result alone cannot tell it from an
      // unmatched cell.
      for (std::size_t c = 0; c < glyphs.size() && found == '?'; ++c) {
        if (glyphs[c] == read) found = static_cast<char>(32 + c);
      }
      text += found;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Blank rows are kept as empty strings, so an index into the result is the panel's row number.
    rows.push_back(text);
  }
  return rows;
}

bool holds(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string joined(const std::vector<std::string>& rows) {
  std::string all;
  for (const std::string& row : rows) all += row + "\n";
  return all;
}

}  // namespace conquest::test
