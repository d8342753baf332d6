#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/game_follower.hpp"
#include "report/message_log.hpp"
#include "screen/key.hpp"
#include "world/world.hpp"

namespace conquest {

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
  int logRows = 0;   // the rows of the whole log, for the scroll's bounds
  int logShown = 0;  // the rows of the log the panel has room for
};

struct PanelView {
  int columns = 40;
  int rows = 34;
  int scroll = 0;            // log rows scrolled back from the newest
  std::optional<int> hover;  // the country under the pointer
};

// The panel for the game's state as followed: the legend (sides, then the continents or, at the
// end, the summary and its chart), the log, the country under the pointer, the key hints and the
// note on the last key. Only characters 32..126 appear in the text.
PanelPage composePanel(const GameFollower& follower, const std::vector<LogLine>& log,
                       const PanelView& view);

// The key typed by a click on a cell of the panel (row and column from 0), if any.
std::optional<Key> keyAt(const PanelPage& page, int row, int column);

// The words of what `question` accepts, as spans with the keys a click types.
std::vector<PanelSpan> keyHints(Question question);

}  // namespace conquest
