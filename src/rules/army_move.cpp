/*
 * Tests a move of armies by arithmetic on the counts alone, changing nothing.
 */
#include "rules/army_move.hpp"

#include <cmath>

namespace conquest {

bool leavesOneBehind(float originArmies, float destinationArmies, float count) {
  // A NaN count slips through the negated comparison; the isfinite tests reject it.
  return !(count + 1 > originArmies) && std::isfinite(originArmies - count) &&
         std::isfinite(destinationArmies + count);
}

bool someCountLeavesOneBehind(float originArmies, float destinationArmies) {
  if (0.0f + 1 <= originArmies) return true;
  return leavesOneBehind(originArmies, destinationArmies, originArmies - 1);
}

}  // namespace conquest
