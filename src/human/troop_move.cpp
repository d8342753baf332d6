#include <cmath>
#include <optional>
#include <string_view>

#include "human/dialogues.hpp"

namespace conquest {

namespace {

struct MovePair {
  int origin = 0;
  int destination = 0;
};

void ask(ScreenServices& screen, std::string_view question) {
  screen.clearMessageLines();
  screen.setCursor(23, 1);
  screen.printText(question);
}

// Asks for the origin and the destination until the pair is acceptable; every refusal asks for
// the origin again. While the human owns no two neighbouring countries no pair can ever be
// accepted, and a refusal leads back to the menu instead (nullopt).
std::optional<MovePair> askMovePair(Game& game) {
  ScreenServices& screen = game.screen;
  const WorldTable& world = game.world;
  for (;;) {
    ask(screen, "MOVE FROM WHERE");
    const float origin = screen.lineInput("", 1)[0];
    if (!humanOwns(world, origin)) {
      screen.clearMessageLines();
      screen.setCursor(23, 1);
      screen.printText("THAT IS NOT YOUR COUNTRY");
    } else {
      ask(screen, "MOVE TO WHERE");
      const float destination = screen.lineInput("", 1)[0];
      if (!humanOwns(world, destination)) {
        screen.printText("THAT IS NOT YOUR COUNTRY");
      } else if (!isNeighbour(origin, destination)) {
        // The destination is compared as typed: one typed with a fraction is never a neighbour.
        screen.printText("THEY ARE NOT ADJACENT");
      } else {
        return MovePair{*countryIndex(origin), *countryIndex(destination)};
      }
    }
    if (!humanOwnsNeighbouringPair(world)) return std::nullopt;
  }
}

// Whether any count can complete the move: one that leaves at least one army behind and makes
// neither count infinite. With at least one army in the origin a count of 0 always can; with less,
// the least negative count allowed (armies - 1) is the one with the best chance.
bool someCountFits(float originArmies, float destinationArmies) {
  if (0.0f + 1 <= originArmies) return true;
  const float count = originArmies - 1;
  return count + 1 <= originArmies && std::isfinite(originArmies - count) &&
         std::isfinite(destinationArmies + count);
}

}  // namespace

TurnStep humanTroopMove(Game& game) {
  ScreenServices& screen = game.screen;
  WorldTable& world = game.world;
  const auto chosen = askMovePair(game);
  if (!chosen) return TurnStep::backToMenu;
  const MovePair pair = *chosen;
  for (;;) {
    ask(screen, "MOVE HOW MANY TROOPS");
    const float count = screen.lineInput("", 1)[0];  // used as typed, fraction and sign included
    const float left = world.armies(pair.origin) - count;
    const float moved = world.armies(pair.destination) + count;
    // At least one army stays behind; and a move that would make either count infinite is
    // refused the same way. Only the count is asked again.
    if (count + 1 > world.armies(pair.origin) || !std::isfinite(left) || !std::isfinite(moved)) {
      screen.printText("YOU DON'T HAVE ENOUGH TROOPS..YOU MUST LEAVE AT LEAST ONE BEHIND");
      // When no count at all can be accepted, asking again would never end: back to the menu.
      if (!someCountFits(world.armies(pair.origin), world.armies(pair.destination))) {
        return TurnStep::backToMenu;
      }
      continue;
    }
    world.armies(pair.origin) = left;
    world.armies(pair.destination) = moved;
    break;
  }
  drawBoard(game);
  return TurnStep::turnEnds;
}

}  // namespace conquest
