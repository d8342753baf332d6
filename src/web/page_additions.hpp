#pragma once

#include "screen/picture.hpp"
#include "view/game_view.hpp"
#include "view/ownership_tints.hpp"

namespace conquest {

// Keeps a copy of the picture last shown on the page, for the tints the page lays over it
// (page_additions.cpp): they are painted on its background alone, and still after the game ends.
void keepShownPicture(const Picture& picture);
// Keeps the owners the description last sent gives each country (none before the deal), for the
// same tints: the page holds no table of sides.
void keepShownOwners(const GameView& view);
// Keeps the tint mode the mid-end last gave, the mode the layer is painted in.
void keepShownTints(TintMode mode);

}  // namespace conquest
