#include "sdl/statistics_rows.hpp"

#include "sdl/panel_rows.hpp"

namespace conquest {

std::vector<PanelRow> statisticsRows(const StatisticsView& statistics, int columns) {
  std::vector<PanelRow> rows;
  rows.push_back({{textSpan(statistics.keyName, PanelStyle::key),
                   textSpan(" " + statistics.button, PanelStyle::plain)}});
  if (!statistics.heading.empty()) addWrapped(rows, statistics.heading, columns);
  for (const std::string& line : statistics.lines) {
    addWrapped(rows, line, columns, PanelStyle::dim);
  }
  return rows;
}

}  // namespace conquest
