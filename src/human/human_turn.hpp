#pragma once

#include "game/game.hpp"

namespace conquest {

// The whole human turn: reinforcement placement, then the action menu until the human passes,
// loses an attack or finishes a troop move.
void humanTurn(Game& game);

// The dialogues, for tests. humanActionMenu returns when the human turn ends.
void humanReinforce(Game& game);
void humanActionMenu(Game& game);

}  // namespace conquest
