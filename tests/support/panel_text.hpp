/*
 * Flattens the panel composed for a view into one plain string, joining each row's spans in order.
 */
#pragma once

#include <string>

#include "sdl/panel_content.hpp"
#include "view/game_view.hpp"

namespace conquest::test {

// A panel row's text, each board marker as "@".
inline std::string rowText(const PanelRow& row) {
  std::string text;
  for (const PanelSpan& span : row.spans) text += span.marker ? "@" : span.text;
  return text;
}

inline std::string panelText(const GameView& view, int columns = 39, int rows = 34) {
  std::string text;
  for (const PanelRow& row : composePanel(view, PanelView{columns, rows, 0}).rows) {
    // The last row ends in a newline too; a panel without rows gives an empty string.
    text += rowText(row) + "\n";
  }
  return text;
}

}  // namespace conquest::test
