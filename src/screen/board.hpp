#pragma once

#include "screen/board_snapshot.hpp"
#include "screen/pixel_buffer.hpp"
#include "screen/screen.hpp"
#include "world/world.hpp"

namespace conquest {

BoardSnapshot snapshotOf(const WorldTable& world, const SideTally& tally);

// drawBoardFromTables: clearScreen, then the scoreboard, the map outline and every country's
// number, owner marker and army count. The screen records the snapshot and draws it when pixels are
// wanted.
void drawBoardFromTables(ScreenServices& screen, const WorldTable& world, const SideTally& tally);

// Draws the board (scoreboard, outline, labels) into already cleared pixels.
void rasterBoard(PixelBuffer& pixels, const BoardSnapshot& board);

}  // namespace conquest
