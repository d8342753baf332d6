#pragma once

#include <cstdint>
#include <vector>

#include "report/game_follower.hpp"
#include "sdl/panel_content.hpp"
#include "view/game_view.hpp"

namespace conquest {

// The panel's pixels at one pixel a font pixel, 0xFFRRGGBB row by row: 8 x 14 cells of the game's
// own text font, the board's markers, and the chart of countries per side per cycle.
struct PanelPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Paints `page` in cells of `columns` x `rows`; the chart shows `history` from 0 to `chartTop`
// countries (the description's), the bars the player's finished `games`.
void paintPanel(const PanelPage& page, const std::vector<CycleCounts>& history, int chartTop,
                const std::vector<FinishedGame>& games, int columns, int rows, PanelPixels& out);

}  // namespace conquest
