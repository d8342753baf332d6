#pragma once

namespace conquest {

// The rule of every move of armies the human types, into a won country or between two of the
// human's own: moving `count` (used as typed, fraction and sign included) from a country holding
// `originArmies` to one holding `destinationArmies` leaves at least one army behind and makes
// neither count infinite.
bool leavesOneBehind(float originArmies, float destinationArmies, float count);

// Whether some count keeps the rule above. With at least one army in the origin a count of 0 is
// taken to; with less, the least negative count allowed (armies - 1) is the one with the best
// chance.
bool someCountLeavesOneBehind(float originArmies, float destinationArmies);

}  // namespace conquest
