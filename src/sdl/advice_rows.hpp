#pragma once

#include <vector>

#include "midend/advice_view.hpp"
#include "sdl/panel_content.hpp"

namespace conquest {

// The advice at the top of the window's panel: its button (the key's name, inverted, and what it
// does; a click on the row is the key), the seed's difficulty, and while the advice is shown its
// heading and each candidate with its figures under it.
std::vector<PanelRow> adviceRows(const AdviceView& advice, int columns);

// The panel with the advice's rows above the game's: the game's rows fill what the advice leaves.
// `buttonRow` is set to the button's row.
PanelPage composePanelWithAdvice(const GameView& view, const AdviceView& advice,
                                 const PanelView& cells, int& buttonRow);

}  // namespace conquest
