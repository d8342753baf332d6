#include "game/game.hpp"

#include "screen/board.hpp"

namespace conquest {

// The pauses are counted in steps; how long a step lasts is the terminal's business.
void pauseShort(Game& game) {
  game.screen.pause(game.speed.shortPauseCount);
}
void pauseLong(Game& game) {
  game.screen.pause(game.speed.longPauseCount);
}

void drawBoard(Game& game) {
  if (game.screen.unseen()) return;
  drawBoardFromTables(game.screen, game.world, game.tally);
}

}  // namespace conquest
