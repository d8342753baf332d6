#pragma once

#include <optional>
#include <string>
#include <vector>

#include "screen/key.hpp"
#include "view/game_view.hpp"

namespace conquest {

struct GameView;

enum class PanelStyle {
  plain,
  dim,      // explanations
  heading,  // inverted: a side's turn, a section's title
  key,      // inverted, and typed when clicked
};

// A piece of a panel row. A marker span draws the board's marker of `marker` in one cell.
struct PanelSpan {
  std::string text;
  PanelStyle style = PanelStyle::plain;
  std::optional<Key> key;  // typed when clicked
  std::optional<Side> marker;
  int width() const { return marker ? 1 : static_cast<int>(text.size()); }
};

struct PanelRow {
  std::vector<PanelSpan> spans;
};

// The panel's text, row by row, and the rows given to the chart of countries per cycle.
struct PanelPage {
  std::vector<PanelRow> rows;
  int chartRow = -1;  // the first row of the chart; none when -1
  int chartRows = 0;
  int barsRow = -1;  // the first row of the chart of the player's finished games; none when -1
  int barsRows = 0;
  int topRows = 0;   // the rows above the log (the last a blank one when the top is whole)
  int logRows = 0;   // the rows of the whole log, for the scroll's bounds
  int logShown = 0;  // the rows of the log the panel has room for
};

struct PanelView {
  int columns = 40;
  int rows = 34;
  int scroll = 0;  // log rows scrolled back from the newest
};

// The window's panel: the game's description laid out in rows of cells. At the top the legend,
// then the continents or, at the end, the summary and its chart; the log in the middle; at the
// bottom the country under the pointer, the attack, the question with its keys (which a click
// types), a refusal, the notes and the keypad (whose keys a click types too). Only
// characters 32..126 appear in the text.
PanelPage composePanel(const GameView& view, const PanelView& cells);

// The key typed by a click on a cell of the panel (row and column from 0), if any.
std::optional<Key> keyAt(const PanelPage& page, int row, int column);

}  // namespace conquest
