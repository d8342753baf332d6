#pragma once

#include <string>

#include "play/play.hpp"

namespace conquest::robustness {

// Where in the game the state is looked at; the tallies are held to a stricter rule at the start
// of a turn cycle than while the human is between a conquest and its move-in.
enum class CheckPoint {
  keyWait,     // the game asks for a key
  moveInWait,  // the game asks how many armies move into a country just conquered
  cycleStart,  // a turn cycle has begun and nothing has changed owner since
};

// Every rule that the game state must satisfy at that point: all army counts, the pool, the
// tallies and the battle counts finite; owners are side codes; the neighbour slots still hold the
// map; the tallies agree with a recount of the world table (and add up to 43 at a cycle start);
// the cursor lies on the 80 x 25 grid. Returns a description of the first rule broken, or the
// empty text when all hold.
std::string brokenInvariant(const Game& game, CheckPoint point);

}  // namespace conquest::robustness
