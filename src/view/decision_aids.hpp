#pragma once

#include "report/game_follower.hpp"
#include "view/game_view.hpp"

namespace conquest {

// What helps the player decide, added to a description of the game: the odds of the attack in
// view, the attacks the player can make, the game's hard rules where the current question meets
// them, what a click on each country types, and in words what a click on the country under the
// pointer would do. Read from the follower and the world table only.
void addDecisionAids(GameView& view, const GameFollower& follower, const ViewInputs& inputs);

}  // namespace conquest
