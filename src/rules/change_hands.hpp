#pragma once

#include "game/game.hpp"

namespace conquest {

// Whose loss a country is when its stored owner code is no side's: no one's in the human's
// attack, the Common Market's in a computer's (the computer reads every other code as the Common
// Market's, as in its announcement of the attack).
enum class UnknownOwner { countsForNoOne, countsAsCommonMarket };

// `country` changes hands: its owner code becomes `newOwner` (stored as given, as a lost attack
// hands the source to whatever code the target holds), and the side that held it loses one
// country in the tally. The winner's count is the caller's to raise, as the human's rises only
// once the move-in is done. Reports the change.
void changeHands(Game& game, int country, float newOwner, UnknownOwner unknown);

// The bookkeeping of an attack won by `winner`: the target changes hands (changeHands), it is
// left with no armies and the source holds the attackers left from the battle. The move-in that
// follows, and the winner's count, are the caller's.
void winCountry(Game& game, int source, int target, Side winner, UnknownOwner unknown);

}  // namespace conquest
