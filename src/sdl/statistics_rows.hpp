#pragma once

#include <vector>

#include "midend/statistics_view.hpp"
#include "sdl/panel_content.hpp"

namespace conquest {

// The statistics on request in the window's panel: their button (the key's name, inverted, and
// what it does; a click on the row is the key), and while they are shown before the end their
// heading and lines of words under it.
std::vector<PanelRow> statisticsRows(const StatisticsView& statistics, int columns);

}  // namespace conquest
