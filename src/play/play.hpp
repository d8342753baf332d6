#pragma once

#include <optional>

#include "game/game.hpp"

namespace conquest {

enum class Ending { keysExhausted, victory, cycleLimit, windowClosed };

struct Outcome {
  Ending ending = Ending::keysExhausted;
  std::optional<Side> winner;
};

inline constexpr int defaultMaxCycles = 10000;

// Runs the whole program: the start-up sequence, then turn cycles until a side has won, the keys
// run out, the window closes or `maxCycles` cycles have begun. The display is left as it was at
// the end (the runner restores it after taking its dump and screenshot).
Outcome runGame(Game& game, int maxCycles = defaultMaxCycles);

// The pieces of runGame, for tests.
// The seed question of the start-up text screen: after a line end, "Random Number Seed? " and the
// line typed; the number read from it, as its bits, is the random state.
void seedDialogue(ScreenServices& screen, RandomGenerator& random);
// The start-up sequence: seed and speed, the graphics screen, the deal, the tally and a key.
void startUp(Game& game);
// Its steps in order: the seed dialogue and the speed question (on the text screen); the graphics
// screen with "INITIALIZING" and the world data loaded; the cleared screen and the opening deal;
// the tally line and the wait for any key.
void askSeedAndSpeed(Game& game);
void initializeWorld(Game& game);
void dealOpening(Game& game);
void showTally(Game& game);

// Returns when a side has won (with the winner) or the cycle limit is reached (nullopt): when
// cycle maxCycles + 1 would begin, before it draws its board.
std::optional<Side> turnCycle(Game& game, int maxCycles);
// The end of a won game: three short pauses with the board and the message on the screen.
void endGame(Game& game);

}  // namespace conquest
