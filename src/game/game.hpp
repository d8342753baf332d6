#pragma once

#include "game/battle_state.hpp"
#include "game/computer_state.hpp"
#include "game/game_speed.hpp"
#include "random/random.hpp"
#include "screen/observer.hpp"
#include "screen/screen.hpp"
#include "world/world.hpp"

namespace conquest {

// Every single instance of the game state, in one object that the game's operations take by
// reference. Nothing is allocated during play.
struct Game {
  // `observer`, when given, hears what happens; the game never depends on it.
  explicit Game(Terminal& terminal, Observer* observer = nullptr)
      : screen(terminal, observer), observer(observer != nullptr ? *observer : silentObserver()) {}
  // A game nobody sees: its reports go to `observer`, its screen services print and draw nothing
  // (ScreenServices::Unseen). For a player that must know what is asked but reads no screen (the
  // advisor's playouts).
  struct Unseen {};
  Game(Terminal& terminal, Observer& observer, Unseen)
      : screen(terminal, ScreenServices::Unseen{}), observer(observer) {}

  ScreenServices screen;
  Observer& observer;
  RandomGenerator random;
  WorldTable world;
  SideTally tally;
  GameSpeed speed;
  BattleState battle;
  ComputerState computer;
  float reinforcementPool = 0;
  int cyclesBegun = 0;
};

void pauseShort(Game& game);
void pauseLong(Game& game);
// drawBoard: clears the screen and draws the board from the game's world table and tally
// (drawBoardFromTables).
void drawBoard(Game& game);

}  // namespace conquest
