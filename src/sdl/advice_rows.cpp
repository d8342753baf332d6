#include "sdl/advice_rows.hpp"

#include <algorithm>

#include "sdl/panel_rows.hpp"
#include "view/game_view.hpp"

namespace conquest {

std::vector<PanelRow> adviceRows(const AdviceView& advice, int columns) {
  std::vector<PanelRow> rows;
  rows.push_back({{textSpan(advice.keyName, PanelStyle::key),
                   textSpan(" " + advice.button, PanelStyle::plain)}});
  // Hidden, the advice takes one row: the button, and the seed's difficulty beside it.
  if (!advice.on) {
    const int used = rows.front().spans[0].width() + rows.front().spans[1].width();
    if (!advice.seedShort.empty() &&
        used + 2 + static_cast<int>(advice.seedShort.size()) <= columns) {
      rows.front().spans.push_back(textSpan("  " + advice.seedShort, PanelStyle::dim));
    }
    return rows;
  }
  if (!advice.seedLine.empty()) addWrapped(rows, advice.seedLine, columns, PanelStyle::dim);
  addWrapped(rows, advice.heading, columns, PanelStyle::dim);
  if (!advice.columns.empty()) addWrapped(rows, "  " + advice.columns, columns, PanelStyle::dim);
  // A candidate on one row with its figures where they fit, else the figures under it.
  for (const AdviceLine& line : advice.lines) {
    const std::string figures = line.share + " " + std::to_string(line.playouts);
    if (static_cast<int>(line.answer.size() + 1 + figures.size()) <= columns) {
      const std::size_t gap =
          static_cast<std::size_t>(columns) - line.answer.size() - figures.size();
      rows.push_back({{textSpan(line.answer + std::string(gap, ' ')), textSpan(figures)}});
    } else {
      addWrapped(rows, line.answer, columns);
      addWrapped(rows, "    " + line.figures, columns, PanelStyle::dim);
    }
  }
  return rows;
}

PanelPage composePanelWithAdvice(const GameView& view, const AdviceView& advice,
                                 const PanelView& cells, int& buttonRow) {
  std::vector<PanelRow> rows = adviceRows(advice, std::max(cells.columns, 1));
  // Hidden, the advice's one row takes the blank row under the legend, and the game's panel keeps
  // all its rows.
  if (rows.size() == 1) {
    PanelPage page = composePanel(view, cells);
    const std::size_t under = view.legend.size();
    if (under < page.rows.size() && page.rows[under].spans.empty()) {
      page.rows[under] = std::move(rows.front());
      buttonRow = static_cast<int>(under);
      return page;
    }
  }
  // The game's panel keeps ten rows at least: the advice gives way below them.
  const int shown = std::clamp(cells.rows - 10, 0, static_cast<int>(rows.size()));
  rows.resize(static_cast<std::size_t>(shown));
  PanelView rest = cells;
  rest.rows = cells.rows - shown;
  PanelPage page = composePanel(view, rest);
  buttonRow = shown > 0 ? 0 : -1;
  page.rows.insert(page.rows.begin(), rows.begin(), rows.end());
  if (page.chartRow >= 0) page.chartRow += shown;
  if (page.barsRow >= 0) page.barsRow += shown;
  return page;
}

}  // namespace conquest
