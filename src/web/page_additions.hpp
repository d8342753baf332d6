#pragma once

#include "screen/picture.hpp"

namespace conquest {

// Keeps a copy of the picture last shown on the page, for the tints the page lays over it
// (page_additions.cpp): they are painted on its background alone, and still after the game ends.
void keepShownPicture(const Picture& picture);

}  // namespace conquest
