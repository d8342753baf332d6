#include <optional>
#include <string_view>

#include "human/country_pair.hpp"
#include "human/dialogues.hpp"
#include "rules/army_move.hpp"

namespace conquest {

namespace {

void ask(Game& game, std::string_view question, Question asked) {
  game.screen.clearMessageLines();
  game.screen.setCursor(23, 1);
  game.screen.printText(question);
  game.observer.asks(asked);
}

// Both countries must be the human's and border each other; every question clears the lines.
constexpr CountryPairDialogue moveDialogue{
    .first = {"MOVE FROM WHERE", Question::moveOrigin, true},
    .second = {"MOVE TO WHERE", Question::moveDestination, true},
    .firstIsFrom = true,
    .firstMustBeOwn = true,
    .firstRefusal = "THAT IS NOT YOUR COUNTRY",
    .firstRefusalClears = true,
    .notOwn = "THAT IS NOT YOUR COUNTRY",
    .notAdjacent = "THEY ARE NOT ADJACENT",
    .somePairPossible = humanOwnsNeighbouringPair,
};

}  // namespace

TurnStep humanTroopMove(Game& game) {
  ScreenServices& screen = game.screen;
  WorldTable& world = game.world;
  // While the human owns no two neighbouring countries no pair can be accepted: back to the menu.
  const auto chosen = askCountryPair(game, moveDialogue);
  if (!chosen) return TurnStep::backToMenu;
  const CountryPair pair = *chosen;
  for (;;) {
    ask(game, "MOVE HOW MANY TROOPS", Question::moveCount);
    const float count = screen.lineInput("", 1)[0];  // used as typed, fraction and sign included
    const float left = world.armies(pair.from) - count;
    const float moved = world.armies(pair.to) + count;
    // At least one army stays behind, and neither count becomes infinite (rules/army_move.hpp).
    // Only the count is asked again.
    if (!leavesOneBehind(world.armies(pair.from), world.armies(pair.to), count)) {
      constexpr std::string_view refusal =
          "YOU DON'T HAVE ENOUGH TROOPS..YOU MUST LEAVE AT LEAST ONE BEHIND";
      screen.printText(refusal);
      game.observer.refuses(refusal);
      // When no count at all can be accepted, asking again would never end: back to the menu.
      if (!someCountLeavesOneBehind(world.armies(pair.from), world.armies(pair.to))) {
        return TurnStep::backToMenu;
      }
      continue;
    }
    world.armies(pair.from) = left;
    world.armies(pair.to) = moved;
    game.observer.troopsMoved(Side::human, pair.from, pair.to, count);
    break;
  }
  drawBoard(game);
  return TurnStep::turnEnds;
}

}  // namespace conquest
