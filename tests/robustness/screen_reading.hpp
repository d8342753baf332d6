#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.hpp"

namespace conquest::robustness {

// The keys of a typed text, each line end an Enter.
inline std::vector<Key> typed(const std::string& text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(Key::character(c == '\n' ? '\r' : c));
  return keys;
}

// Row `row` of the text grid as 80 characters, a blank for every empty cell.
inline std::string rowText(const Picture& picture, int row) {
  std::string text(textColumns, ' ');
  if (row < 1 || row > textRows) return text;
  for (int column = 1; column <= textColumns; ++column) {
    const std::uint8_t character = picture.cell(row, column);
    if (character != 0) text[static_cast<std::size_t>(column - 1)] = static_cast<char>(character);
  }
  return text;
}

// The text of the cursor's row to the left of the cursor.
inline std::string textBeforeCursor(const ScreenServices& screen) {
  const int column = screen.column() < 1 ? 1 : screen.column();
  return rowText(screen.picture(), screen.row()).substr(0, static_cast<std::size_t>(column - 1));
}

inline bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace conquest::robustness
