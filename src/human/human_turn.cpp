#include "human/human_turn.hpp"

namespace conquest {

// Placeholder until the human's dialogues are built: the turn ends at once.
void humanTurn(Game&) {}
void humanReinforce(Game&) {}
void humanActionMenu(Game&) {}

}  // namespace conquest
