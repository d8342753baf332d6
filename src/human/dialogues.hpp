#pragma once

#include "game/game.hpp"

namespace conquest {

// How a step of the human turn hands control on: back to the action menu, or out of the turn.
enum class TurnStep { backToMenu, turnEnds };

// The attack: target, source, the battle and its outcome. A lost attack ends the turn; a battle
// broken off with "N" or a conquest (after its move-in) goes back to the menu.
TurnStep humanAttack(Game& game);
// The move of troops into the country just conquered from `source`; ends with a redraw.
void humanMoveIn(Game& game, int source, int target);
// The troop move: ends the turn once a move is accepted.
TurnStep humanTroopMove(Game& game);

// Whether the human owns the addressed country (a number that addresses none is no one's).
bool humanOwns(const WorldTable& world, float number);
// With every country the human's, no attack can be accepted.
bool humanOwnsEveryCountry(const WorldTable& world);
// Without two neighbouring countries of the human's, no troop move can be accepted.
bool humanOwnsNeighbouringPair(const WorldTable& world);

}  // namespace conquest
