#pragma once

#include "view/game_view.hpp"

namespace conquest {

// What a click on `country` would do now, in a sentence, for the line under the pointer: what it
// types into the question (from `view.clicks`, which addClicks filled) and what the game will make
// of it (taken, or refused and why), or that it types nothing here and why. Empty while no
// question is asked or before the deal.
std::string clickWords(const GameView& view, int country, bool keysWaiting);

}  // namespace conquest
