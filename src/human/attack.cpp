#include <cmath>
#include <optional>

#include "human/dialogues.hpp"
#include "rules/battle.hpp"

namespace conquest {

namespace {

struct AttackPair {
  int source = 0;
  int target = 0;
};

// Asks for the target and the source until the pair is acceptable. Every refusal asks for the
// target again, except while the human owns every country: then no pair can ever be accepted,
// and the refusal leads back to the menu instead (nullopt).
std::optional<AttackPair> askAttackPair(Game& game) {
  ScreenServices& screen = game.screen;
  const WorldTable& world = game.world;
  for (;;) {
    screen.clearMessageLines();
    screen.setCursor(23, 1);
    screen.printText(" ATTACK WHO");
    const float target = screen.lineInput("", 1)[0];
    if (humanOwns(world, target)) {
      screen.printText("THAT IS YOUR OWN COUNTRY");
    } else {
      // The question overwrites row 23 without clearing it.
      screen.setCursor(23, 1);
      screen.printText("FROM WHICH OF YOUR COUNTRIES");
      const float source = screen.lineInput("", 1)[0];
      if (!humanOwns(world, source)) {
        screen.printText("THAT IS NOT YOUR COUNTRY");
      } else if (!isNeighbour(source, target)) {
        // The target is compared as typed: one typed with a fraction is never a neighbour.
        screen.printText("THOSE COUNTRIES ARE NOT ADJACENT");
      } else {
        // An owned source addresses a country; an adjacent target is a whole neighbour number.
        return AttackPair{*countryIndex(source), *countryIndex(target)};
      }
    }
    if (humanOwnsEveryCountry(world)) return std::nullopt;
  }
}

void conquer(Game& game, const AttackPair& pair) {
  ScreenServices& screen = game.screen;
  WorldTable& world = game.world;
  screen.clearMessageLines();
  screen.setCursor(23, 1);
  screen.printText("YOU HAVE WON THE COUNTRY");
  screen.endLine();
  const float loser = world.owner(pair.target);
  if (loser == code(Side::sovietBlock)) {
    game.tally.sovietCountries -= 1;
  } else if (loser == code(Side::commonMarket)) {
    game.tally.marketCountries -= 1;
  }
  world.owner(pair.target) = code(Side::human);
  world.armies(pair.target) = 0;
  world.armies(pair.source) = game.battle.attackerArmies;
  // The human's tally grows only once the move-in is done.
  humanMoveIn(game, pair.source, pair.target);
}

void loseAttack(Game& game, const AttackPair& pair) {
  ScreenServices& screen = game.screen;
  WorldTable& world = game.world;
  screen.clearMessageLines();
  screen.setCursor(23, 1);
  screen.printText("YOU HAVE LOST THE WAR");
  screen.endLine();
  const float winner = world.owner(pair.target);
  world.owner(pair.source) = winner;
  world.armies(pair.source) = 2;
  game.tally.humanCountries -= 1;
  if (winner == code(Side::commonMarket)) {
    game.tally.marketCountries += 1;
  } else if (winner == code(Side::sovietBlock)) {
    game.tally.sovietCountries += 1;
  }
  // The target keeps the armies it had before the battle: the defender's losses are dropped.
}

// Shows the counts and asks "GO AGAIN"; true for another exchange.
bool goAgain(Game& game) {
  ScreenServices& screen = game.screen;
  screen.clearMessageLines();
  screen.setCursor(23, 1);
  screen.printNumber(game.battle.attackerArmies);
  screen.printText(" AGAINST ");
  screen.printNumber(game.battle.defenderArmies);
  screen.endLine();
  screen.printText("GO AGAIN");
  for (;;) {
    const KeyText key = screen.waitKey();
    if (key.view() == "Y") return true;
    if (key.view() == "N") return false;
  }
}

}  // namespace

TurnStep humanAttack(Game& game) {
  ScreenServices& screen = game.screen;
  WorldTable& world = game.world;
  const auto chosen = askAttackPair(game);
  if (!chosen) return TurnStep::backToMenu;
  const AttackPair pair = *chosen;

  screen.clearMessageLines();
  screen.setCursor(23, 1);
  screen.printNumber(world.armies(pair.source));
  screen.printText(" OF YOUR TROOPS AGAINST ");
  screen.printNumber(world.armies(pair.target));
  screen.printText(" OF THEIRS");
  screen.endLine();
  // The world table keeps the counts of before the battle until the battle ends.
  startBattle(game.battle, world, game.random, pair.source, pair.target);
  for (;;) {
    if (game.battle.defenderArmies <= 0) {
      conquer(game, pair);
      return TurnStep::backToMenu;
    }
    if (game.battle.attackerArmies <= 0) {
      loseAttack(game, pair);
      return TurnStep::turnEnds;  // no redraw, no menu
    }
    if (!goAgain(game)) break;
    battleExchange(game.battle, game.random);
  }
  world.armies(pair.target) = game.battle.defenderArmies;
  world.armies(pair.source) = game.battle.attackerArmies;
  drawBoard(game);
  return TurnStep::backToMenu;
}

void humanMoveIn(Game& game, int source, int target) {
  ScreenServices& screen = game.screen;
  WorldTable& world = game.world;
  for (;;) {
    screen.clearMessageLines();
    screen.setCursor(23, 1);
    screen.printText("YOU HAVE ");
    screen.printNumber(game.battle.attackerArmies);
    screen.printText(" TROOPS LEFT ");
    screen.printText("HOW MANY TO MOVE");
    const float count = screen.lineInput("", 1)[0];  // used as typed, fraction and sign included
    const float left = world.armies(source) - count;
    const float moved = world.armies(target) + count;
    // At least one army stays behind; and a move that would make either count infinite is
    // refused the same way.
    if (count + 1 > world.armies(source) || !std::isfinite(left) || !std::isfinite(moved)) {
      screen.printText("YOU DO NOT HAVE THAT MANY ARMIES TO MOVE");
      continue;
    }
    world.armies(source) = left;
    world.armies(target) = moved;
    break;
  }
  game.tally.humanCountries += 1;
  drawBoard(game);
}

}  // namespace conquest
