#pragma once

#include <cstdint>
#include <vector>

#include "report/game_follower.hpp"
#include "sdl/panel_content.hpp"
#include "sdl/panel_font.hpp"
#include "view/game_view.hpp"

namespace conquest {

// The panel's pixels at one pixel a font pixel, 0xFFRRGGBB row by row: the cells of its font (the
// game's own 8 x 14 text font or the small 6 x 8 one), the board's markers, and the chart of
// countries per side per cycle.
struct PanelPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Paints `page` in `columns` x `rows` cells of `font`; the chart shows `history` from 0 to
// `chartTop` countries (the description's), the bars the player's finished `games`.
void paintPanel(const PanelPage& page, const std::vector<CycleCounts>& history, int chartTop,
                const std::vector<FinishedGame>& games, int columns, int rows, PanelFont font,
                PanelPixels& out);

}  // namespace conquest
