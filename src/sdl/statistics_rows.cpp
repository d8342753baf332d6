/*
 * Builds the panel's rows for the statistics in order: the button, the wrapped heading and lines,
 * then blank rows that hold the place of a chart.
 */
#include "sdl/statistics_rows.hpp"

#include "sdl/panel_rows.hpp"

namespace conquest {

std::vector<PanelRow> statisticsRows(const StatisticsView& statistics, int columns, int& chartRow) {
  std::vector<PanelRow> rows;
  chartRow = -1;
  rows.push_back({{textSpan(statistics.keyName, PanelStyle::key),
                   textSpan(" " + statistics.button, PanelStyle::plain)}});
  if (!statistics.heading.empty()) addWrapped(rows, statistics.heading, columns);
  for (const std::string& line : statistics.lines) {
    addWrapped(rows, line, columns, PanelStyle::dim);
  }
  if (!statistics.games.empty()) {
    addWrapped(rows, "Each finished game's cycles (won bright):", columns);
    // With 5 rows so far the chart starts at index 5, and rows 5 to 7 are added blank.
    chartRow = static_cast<int>(rows.size());
    rows.resize(rows.size() + statisticsChartRows);
  }
  return rows;
}

}  // namespace conquest
