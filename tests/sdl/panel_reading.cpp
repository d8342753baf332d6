#include "sdl/panel_reading.hpp"

#include "screen/text_font.hpp"

namespace conquest::test {

std::vector<std::string> readPanel(const Image& frame, const PanelLayout& layout) {
  std::vector<std::string> rows;
  const int k = static_cast<int>(layout.textScale);  // whole scales only
  auto bright = [&](int x, int y) {
    const std::uint32_t p = frame.at(x, y);
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 0x60;
  };
  for (int row = 0; row < layout.rows; ++row) {
    std::string text;
    for (int column = 0; column < layout.columns; ++column) {
      const int left = layout.text.x + column * 8 * k, top = layout.text.y + row * 14 * k;
      TextGlyph cell{};
      // The paper is the colour of the cell's top left pixel, which no glyph sets.
      const bool paper = bright(left, top);
      for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 8; ++x) {
          if (bright(left + x * k + k / 2, top + y * k + k / 2) != paper) {
            cell[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
          }
        }
      }
      char found = '?';
      for (int c = 32; c < 127; ++c) {
        if (textGlyph(static_cast<std::uint8_t>(c)) == cell) found = static_cast<char>(c);
      }
      text += found;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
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
