/*
 * Hands a country over in the world table and tally, then reports it; a won attack settles the
 * army counts after that report.
 */
#include "rules/change_hands.hpp"

namespace conquest {

void changeHands(Game& game, int country, float newOwner, UnknownOwner unknown) {
  // Read before the owner is overwritten, as the tally and the report both need the previous
  // holder.
  const std::optional<Side> held = sideOf(game.world.owner(country));
  if (held) {
    game.tally.of(*held) -= 1;
  } else if (unknown == UnknownOwner::countsAsCommonMarket) {
    game.tally.marketCountries -= 1;
  }
  game.world.owner(country) = newOwner;
  game.observer.countryTaken(country, held.value_or(Side::commonMarket),
                             sideOf(newOwner).value_or(Side::commonMarket));
}

void winCountry(Game& game, int source, int target, Side winner, UnknownOwner unknown) {
  changeHands(game, target, code(winner), unknown);
  game.world.armies(target) = 0;
  game.world.armies(source) = game.battle.attackerArmies;
}

}  // namespace conquest
