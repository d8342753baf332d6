#pragma once

#include <SDL.h>

#include <optional>

#include "midend/mid_end.hpp"
#include "sdl/window_geometry.hpp"

namespace conquest {

// Draws the mid-end's marks over the picture in the window, never into the picture itself:
// the attacking country with a thick solid ring and the defending one with a thick dashed ring
// (the last attack of a turn with thin rings), the country under the pointer with a solid ring
// and its neighbours with dotted ones. The shapes differ, not only the colours, so that they read
// for colour-blind players too.
void drawMapHighlights(SDL_Renderer* renderer, Rectangle place, const MapHighlights& marks);

}  // namespace conquest
