#pragma once

#include <vector>

#include "midend/advice_view.hpp"
#include "midend/statistics_view.hpp"
#include "sdl/panel_content.hpp"

namespace conquest {

// The advice at the top of the window's panel: its button (the key's name, inverted, and what it
// does; a click on the row is the key), the seed's difficulty, and while the advice is shown its
// heading and each candidate with its figures under it.
std::vector<PanelRow> adviceRows(const AdviceView& advice, int columns);

// The rows of the additions' buttons in a panel: -1 for one not shown.
struct ButtonRows {
  int advice = -1;
  int statistics = -1;
};

// The panel with the advice's rows and the statistics' (sdl/statistics_rows.hpp) above the
// game's: the game's rows fill what they leave. `buttons` is set to their buttons' rows.
PanelPage composePanelWithAdditions(const GameView& view, const AdviceView& advice,
                                    const StatisticsView& statistics, const PanelView& cells,
                                    ButtonRows& buttons);

}  // namespace conquest
