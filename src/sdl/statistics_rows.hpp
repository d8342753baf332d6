#pragma once

#include <vector>

#include "midend/statistics_view.hpp"
#include "sdl/panel_content.hpp"

namespace conquest {

// The statistics on request in the window's panel: their button (the key's name, inverted, and
// what it does; a click on the row is the key), and while they are shown before the end their
// heading, lines of words and the rows of a chart of the finished games under it, as the end's
// summary has (`chartRow` is set to the chart's first row among them, -1 for none).
inline constexpr int statisticsChartRows = 3;
std::vector<PanelRow> statisticsRows(const StatisticsView& statistics, int columns, int& chartRow);

}  // namespace conquest
