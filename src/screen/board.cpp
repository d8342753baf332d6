#include "screen/board.hpp"

namespace conquest {

BoardSnapshot snapshotOf(const WorldTable& world, const SideTally& tally) {
  BoardSnapshot board;
  for (int country = 1; country <= countryCount; ++country) {
    board.owner[static_cast<std::size_t>(country)] = world.owner(country);
    board.armies[static_cast<std::size_t>(country)] = world.armies(country);
  }
  board.humanCountries = tally.humanCountries;
  board.sovietCountries = tally.sovietCountries;
  board.marketCountries = tally.marketCountries;
  return board;
}

void drawBoard(ScreenServices& screen, const WorldTable& world, const SideTally& tally) {
  screen.clearScreen();
  screen.drawBoardPicture(snapshotOf(world, tally));
}

// Placeholder until the glyphs and the map tables are built.
void rasterBoard(PixelBuffer&, const BoardSnapshot&) {}

}  // namespace conquest
