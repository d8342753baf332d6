#include "computer/computer_turn.hpp"

#include <cmath>

#include "computer/survey.hpp"
#include "rules/battle.hpp"
#include "rules/change_hands.hpp"
#include "rules/reinforcement.hpp"
#include "screen/number_text.hpp"
#include "world/side_names.hpp"

namespace conquest {

namespace {

constexpr int turnMessageColumn = 30;

// The name of the side that owns a country with this owner code in the announcement of an attack:
// a code that is no side's is named as the Common Market's.
std::string_view ownerName(float owner) {
  return namesOf(sideOf(owner).value_or(Side::commonMarket)).owner;
}

// Whether the attackers number at least 1.7 (or 2.3) times the defenders. Compared as
// 10 x attackers >= tenths x defenders in double precision, where both products of
// single-precision counts are exact, so the ratio is met exactly at its decimal value.
bool oddsHold(const SideProfile& profile, float attackers, float defenders) {
  return 10.0 * static_cast<double>(attackers) >=
         static_cast<double>(profile.attackRatioTenths) * static_cast<double>(defenders);
}

// No planned attack: the pool, if any is left, goes 1 army to the reinforce target (whoever owns
// it, record 0 included) and the rest to record 0, where it leaves play.
void placeWithoutAttack(Game& game, Side side) {
  if (game.reinforcementPool == 0) return;
  if (const auto target = countryIndex(game.computer.reinforceTarget)) {
    game.world.armies(*target) += 1;
    game.observer.placed(side, *target, 1);
  }
  game.world.armies(0) += game.reinforcementPool - 1;
  game.observer.placed(side, 0, game.reinforcementPool - 1);
  game.reinforcementPool = 0;
}

void announce(Game& game, Side side, int source, int target) {
  ScreenServices& screen = game.screen;
  game.observer.attackBegins(side, source, target);
  // An unseen screen prints nothing, so its numbers are not even formatted.
  if (!screen.unseen()) {
    const NumberText from = formatNumber(static_cast<float>(source));
    const NumberText to = formatNumber(static_cast<float>(target));
    const NumberText attackers = formatNumber(game.world.armies(source));
    const NumberText defenders = formatNumber(game.world.armies(target));
    screen.printMessageLines(1, {from.view(), " ATTACKING ", to.view()},
                             {attackers.view(), " OF THEIR TROOPS AGAINST ", defenders.view(),
                              " OF ", ownerName(game.world.owner(target)), "'S"});
  }
  pauseShort(game);
}

enum class BattleEnd { conquered, stopped, stalled };

// Fights from the first exchange on until the target falls, or the odds or the attackers no
// longer suffice (both counts written back). Counts from 2^24 up can be too large for a lost pair
// to lower them in single precision; an exchange that changes neither count would then repeat for
// ever, so the attack stops there too and the turn ends (stalled). A function of its own, with
// the exchange inline in its loop: inlined into the turn as well, it measured slower with a
// listener, its registers crowding the turn's.
[[gnu::noinline]] BattleEnd fight(Game& game, const SideProfile& profile, int source, int target) {
  BattleState& battle = game.battle;
  float attackersBefore = game.world.armies(source);
  float defendersBefore = game.world.armies(target);
  startBattle(battle, game.world, game.random, source, target);
  for (;;) {
    game.observer.exchange(battle.attackerArmies, battle.defenderArmies);
    // A defender count below 1 rolls no dice and can lose no pair, so it counts as beaten; for
    // whole counts this is the test for 0, and it lets every attack end.
    if (battle.defenderArmies < 1) return BattleEnd::conquered;
    if (!game.screen.unseen()) {
      const NumberText attackers = formatNumber(battle.attackerArmies);
      const NumberText defenders = formatNumber(battle.defenderArmies);
      game.screen.printStatusLine({attackers.view(), " AGAINST ", defenders.view()});
    }
    const bool stalled =
        battle.attackerArmies == attackersBefore && battle.defenderArmies == defendersBefore;
    if (stalled || !oddsHold(profile, battle.attackerArmies, battle.defenderArmies) ||
        !(battle.attackerArmies > profile.continueAbove)) {
      game.world.armies(target) = battle.defenderArmies;
      game.world.armies(source) = battle.attackerArmies;
      return stalled ? BattleEnd::stalled : BattleEnd::stopped;
    }
    pauseShort(game);
    attackersBefore = battle.attackerArmies;
    defendersBefore = battle.defenderArmies;
    battleExchange(battle, game.random);
  }
}

AttackEnd attackEnd(BattleEnd end) {
  switch (end) {
    case BattleEnd::conquered:
      return AttackEnd::conquered;
    case BattleEnd::stalled:
      return AttackEnd::stalled;
    case BattleEnd::stopped:
      break;
  }
  return AttackEnd::brokenOff;
}

void conquer(Game& game, const SideProfile& profile, int source, int target) {
  ScreenServices& screen = game.screen;
  WorldTable& world = game.world;
  screen.printMessageLines(1, {"THEY HAVE WON THE COUNTRY"}, {});
  pauseLong(game);

  winCountry(game, source, target, profile.side, UnknownOwner::countsAsCommonMarket);
  // Half the attackers move in; the source keeps the larger half.
  const float moved = std::floor(world.armies(source) / 2);
  world.armies(source) -= moved;
  world.armies(target) += moved;
  game.tally.of(profile.side) += 1;
  game.observer.troopsMoved(profile.side, source, target, moved);
}

}  // namespace

void computerTurn(Game& game, const SideProfile& profile) {
  ScreenServices& screen = game.screen;
  WorldTable& world = game.world;

  if (profile.redrawOnEntry) drawBoard(game);
  // The rows' entries end before the turn is told, as a clear of the message rows ends them; the
  // rows are blanked with the turn's message written.
  screen.endMessageEntries();
  game.observer.turnBegins(profile.side);
  screen.printMessageLines(turnMessageColumn, {namesOf(profile.side).turn}, {});
  pauseShort(game);

  // The side's scan is made once and kept up to date after each attack, which changes only its
  // two countries; the allowance, computed once (the turn's conquests do not change it), takes its
  // continent bonus from the scan's counts.
  SideScan scan = scanSide(world, profile.side);
  game.reinforcementPool =
      reinforcementAllowanceOf(game.tally.of(profile.side), continentBonusOfCounts(scan.held));

  for (;;) {
    const int plan = planAttackFromScan(game.computer, world, scan);
    if (plan == 0) {
      placeWithoutAttack(game, profile.side);
      return;
    }
    const int source = plan & 0xFF;
    const int target = plan >> 8;

    // The whole pool goes to the planned source; from the second step on it is empty.
    if (game.reinforcementPool != 0)
      game.observer.placed(profile.side, source, game.reinforcementPool);
    world.armies(source) += game.reinforcementPool;
    game.reinforcementPool = 0;

    const float attackers = world.armies(source);
    if (!oddsHold(profile, attackers, world.armies(target)) || attackers < profile.minimumArmies) {
      return;
    }

    announce(game, profile.side, source, target);
    const BattleEnd end = fight(game, profile, source, target);
    game.observer.attackEnds(profile.side, source, target, attackEnd(end));
    if (end == BattleEnd::conquered) conquer(game, profile, source, target);
    drawBoard(game);
    if (end == BattleEnd::stalled) return;
    rescanAfterAttack(scan, world, profile.side, source, target);
  }
}

}  // namespace conquest
