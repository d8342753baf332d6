#include "sdl/advice_rows.hpp"

#include <algorithm>
#include <iterator>

#include "sdl/panel_rows.hpp"
#include "sdl/statistics_rows.hpp"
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

PanelPage composePanelWithAdditions(const GameView& view, const AdviceView& advice,
                                    const StatisticsView& statistics, const PanelView& cells,
                                    ButtonRows& buttons) {
  const int columns = std::max(cells.columns, 1);
  std::vector<PanelRow> rows = adviceRows(advice, columns);
  int chartRow = -1;
  std::vector<PanelRow> more = statisticsRows(statistics, columns, chartRow);
  const std::size_t adviceCount = rows.size();
  // Hidden, the advice's button takes the blank row under the legend and the statistics' button
  // the blank row under the continents (or the end's summary), so that the game's panel keeps
  // all its rows; where the top has no blank row left, the statistics' button takes a row of its
  // own under the advice's, from the log.
  if (rows.size() == 1 && more.size() == 1) {
    PanelPage page = composePanel(view, cells);
    const std::size_t under = view.legend.size();
    // A blank row of the top, below the legend and past the charts' rows.
    const auto blank = [&](int row) {
      return row > static_cast<int>(under) && row < static_cast<int>(page.rows.size()) &&
             page.rows[static_cast<std::size_t>(row)].spans.empty() &&
             (page.chartRow < 0 || row >= page.chartRow + page.chartRows) &&
             (page.barsRow < 0 || row >= page.barsRow + page.barsRows);
    };
    if (under < page.rows.size() && page.rows[under].spans.empty()) {
      page.rows[under] = rows.front();
      buttons.advice = static_cast<int>(under);
      const int last = page.topRows - 1;
      if (blank(last)) {
        page.rows[static_cast<std::size_t>(last)] = std::move(more.front());
        buttons.statistics = last;
        return page;
      }
      // A row of its own, where it costs the log a row and leaves the rest as it was; in a
      // panel too small for that (the top already gives way) its key alone shows them.
      PanelView rest = cells;
      rest.rows = std::max(cells.rows - 1, 0);
      PanelPage fewer = composePanel(view, rest);
      if (under < fewer.rows.size() && fewer.topRows == page.topRows && fewer.logShown >= 3) {
        fewer.rows[under] = std::move(rows.front());
        fewer.rows.insert(fewer.rows.begin() + static_cast<std::ptrdiff_t>(under) + 1,
                          std::move(more.front()));
        buttons.statistics = static_cast<int>(under) + 1;
        if (fewer.chartRow > static_cast<int>(under)) ++fewer.chartRow;
        if (fewer.barsRow > static_cast<int>(under)) ++fewer.barsRow;
        return fewer;
      }
      buttons.statistics = -1;
      return page;
    }
  }
  rows.insert(rows.end(), std::make_move_iterator(more.begin()),
              std::make_move_iterator(more.end()));
  // The game's panel keeps ten rows at least: the additions give way below them.
  const int shown = std::clamp(cells.rows - 10, 0, static_cast<int>(rows.size()));
  rows.resize(static_cast<std::size_t>(shown));
  PanelView rest = cells;
  rest.rows = cells.rows - shown;
  PanelPage page = composePanel(view, rest);
  buttons.advice = shown > 0 ? 0 : -1;
  buttons.statistics = shown > static_cast<int>(adviceCount) ? static_cast<int>(adviceCount) : -1;
  page.rows.insert(page.rows.begin(), rows.begin(), rows.end());
  if (page.chartRow >= 0) page.chartRow += shown;
  if (page.barsRow >= 0) page.barsRow += shown;
  // The statistics' chart of finished games takes the rows of the end's (there is no end while
  // the statistics show their own lines), where they are shown whole.
  const int chartAt = static_cast<int>(adviceCount) + chartRow;
  if (chartRow >= 0 && page.barsRow < 0 && chartAt + statisticsChartRows <= shown) {
    page.barsRow = chartAt;
    page.barsRows = statisticsChartRows;
  }
  return page;
}

}  // namespace conquest
