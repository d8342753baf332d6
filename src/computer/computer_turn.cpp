#include "computer/computer_turn.hpp"

namespace conquest {

// Placeholder until the computer powers are built: the turn ends at once.
void computerTurn(Game&, const SideProfile&) {}

}  // namespace conquest
