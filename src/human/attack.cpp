#include <optional>
#include <string_view>

#include "human/country_pair.hpp"
#include "human/dialogues.hpp"
#include "rules/army_move.hpp"
#include "rules/battle.hpp"
#include "rules/change_hands.hpp"

namespace conquest {

namespace {

// The target is asked first and must not be the human's; the source must be, and border it.
bool somePairPossible(const WorldTable& world) {
  return !humanOwnsEveryCountry(world);
}
constexpr CountryPairDialogue attackDialogue{
    .first = {" ATTACK WHO", Question::attackTarget, true},
    .second = {"FROM WHICH OF YOUR COUNTRIES", Question::attackSource, false},
    .firstIsFrom = false,
    .firstMustBeOwn = false,
    .firstRefusal = "THAT IS YOUR OWN COUNTRY",
    .firstRefusalClears = false,
    .notOwn = "THAT IS NOT YOUR COUNTRY",
    .notAdjacent = "THOSE COUNTRIES ARE NOT ADJACENT",
    .somePairPossible = somePairPossible,
};

void conquer(Game& game, const CountryPair& pair) {
  ScreenServices& screen = game.screen;
  screen.clearMessageLines();
  screen.setCursor(23, 1);
  screen.printText("YOU HAVE WON THE COUNTRY");
  screen.endLine();
  // The target is never the human's own, so its loss is the Soviet Block's or the Common
  // Market's, or no one's for a code that is neither.
  winCountry(game, pair.from, pair.to, Side::human, UnknownOwner::countsForNoOne);
  // The human's tally grows only once the move-in is done.
  humanMoveIn(game, pair.from, pair.to);
}

void loseAttack(Game& game, const CountryPair& pair) {
  ScreenServices& screen = game.screen;
  WorldTable& world = game.world;
  screen.clearMessageLines();
  screen.setCursor(23, 1);
  screen.printText("YOU HAVE LOST THE WAR");
  screen.endLine();
  // The source goes to whatever code the target holds; only the Soviet Block or the Common
  // Market gains a country by it.
  const float winner = world.owner(pair.to);
  changeHands(game, pair.from, winner, UnknownOwner::countsForNoOne);
  world.armies(pair.from) = 2;
  const std::optional<Side> gainer = sideOf(winner);
  if (gainer && *gainer != Side::human) game.tally.of(*gainer) += 1;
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
  game.observer.asks(Question::goAgain);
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
  // While the human owns every country no pair can be accepted: back to the menu.
  const auto chosen = askCountryPair(game, attackDialogue);
  if (!chosen) return TurnStep::backToMenu;
  const CountryPair pair = *chosen;
  game.observer.attackBegins(Side::human, pair.from, pair.to);

  screen.clearMessageLines();
  screen.setCursor(23, 1);
  screen.printNumber(world.armies(pair.from));
  screen.printText(" OF YOUR TROOPS AGAINST ");
  screen.printNumber(world.armies(pair.to));
  screen.printText(" OF THEIRS");
  screen.endLine();
  // The world table keeps the counts of before the battle until the battle ends.
  startBattle(game.battle, world, game.random, pair.from, pair.to);
  for (;;) {
    game.observer.exchange(game.battle.attackerArmies, game.battle.defenderArmies);
    if (game.battle.defenderArmies <= 0) {
      game.observer.attackEnds(Side::human, pair.from, pair.to, AttackEnd::conquered);
      conquer(game, pair);
      return TurnStep::backToMenu;
    }
    if (game.battle.attackerArmies <= 0) {
      game.observer.attackEnds(Side::human, pair.from, pair.to, AttackEnd::lost);
      loseAttack(game, pair);
      return TurnStep::turnEnds;  // no redraw, no menu
    }
    if (!goAgain(game)) break;
    battleExchange(game.battle, game.random);
  }
  game.observer.attackEnds(Side::human, pair.from, pair.to, AttackEnd::brokenOff);
  world.armies(pair.to) = game.battle.defenderArmies;
  world.armies(pair.from) = game.battle.attackerArmies;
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
    game.observer.asks(Question::moveInCount);
    const float count = screen.lineInput("", 1)[0];  // used as typed, fraction and sign included
    const float left = world.armies(source) - count;
    const float moved = world.armies(target) + count;
    // At least one army stays behind, and neither count becomes infinite (rules/army_move.hpp).
    if (!leavesOneBehind(world.armies(source), world.armies(target), count)) {
      constexpr std::string_view refusal = "YOU DO NOT HAVE THAT MANY ARMIES TO MOVE";
      screen.printText(refusal);
      game.observer.refuses(refusal);
      continue;
    }
    world.armies(source) = left;
    world.armies(target) = moved;
    game.observer.troopsMoved(Side::human, source, target, count);
    break;
  }
  game.tally.humanCountries += 1;
  drawBoard(game);
}

}  // namespace conquest
