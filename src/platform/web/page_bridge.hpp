#pragma once

#include <cstdint>

namespace conquest {

// The calls between the game and the page's script (page.js), which holds the canvas, the key
// queue, the stored game and everything shown around the picture.

// Shows 640 x 350 pixels (R, G, B, A bytes each) and where the blinking text cursor stands.
void pageShowPicture(const std::uint32_t* pixels, bool cursorVisible, int row, int column);
// The oldest key the page holds (code in the low byte, scan code in the next), or -1 for none.
int pageTakeKey();
// Sleeps until the page holds a key (at once when it holds one already).
void pageKeyArrives();
// The key script text of a key the game took from the page, for the stored game.
void pageRecordKey(const char* script);

}  // namespace conquest
