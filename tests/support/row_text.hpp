#pragma once

#include <cstdint>
#include <string>

#include "screen/picture.hpp"

namespace conquest::test {

// Row `row` of the text grid with the blanks at its end removed; empty cells read as blanks.
inline std::string trimmedRow(const Picture& picture, int row) {
  std::string text;
  for (int column = 1; column <= textColumns; ++column) {
    const std::uint8_t c = picture.cell(row, column);
    text += c == 0 ? ' ' : static_cast<char>(c);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace conquest::test
