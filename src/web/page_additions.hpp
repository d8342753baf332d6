#pragma once

#include "screen/picture.hpp"
#include "view/game_view.hpp"

namespace conquest {

// Keeps a copy of the picture last shown on the page, for the tints the page lays over it
// (page_additions.cpp): they are painted on its background alone, and still after the game ends.
void keepShownPicture(const Picture& picture);
// Keeps the owners the description last sent gives each country (none before the deal), for the
// same tints: the page holds no table of sides.
void keepShownOwners(const GameView& view);

}  // namespace conquest
