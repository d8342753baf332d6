#include "advisor/policy.hpp"

#include <cmath>
#include <cstdio>

#include "computer/survey.hpp"
#include "world/adjacency.hpp"

namespace conquest::advisor {

namespace {

bool humanHolds(const WorldTable& world, int country) {
  return world.owner(country) == code(Side::human);
}

bool bordersForeign(const WorldTable& world, int country) {
  for (const int neighbour : neighboursOf(country)) {
    if (!humanHolds(world, neighbour)) return true;
  }
  return false;
}

int countryOf(float number) {
  return countryIndex(number).value_or(0);
}

// Where the pool goes without a plan: the weakest own country on a border, else the first own.
int placementWithoutPlan(const WorldTable& world) {
  int chosen = 0;
  for (int country = 1; country <= countryCount; ++country) {
    if (!humanHolds(world, country)) continue;
    if (chosen == 0) chosen = country;
    if (bordersForeign(world, country) &&
        (!bordersForeign(world, chosen) || world.armies(country) < world.armies(chosen))) {
      chosen = country;
    }
  }
  return chosen;
}

// The target of the best-rated attack the human can make, whatever its ratio (once "A" is
// pressed an attack must be made), or 0.
int bestTarget(const WorldTable& world) {
  int target = 0;
  float best = 0;
  for (int country = 1; country <= countryCount; ++country) {
    if (!humanHolds(world, country)) continue;
    for (const int neighbour : neighboursOf(country)) {
      if (humanHolds(world, neighbour)) continue;
      const float ratio = attackRatio(world.armies(country), world.armies(neighbour));
      if (target == 0 || ratio > best) {
        target = neighbour;
        best = ratio;
      }
    }
  }
  return target;
}

// The origin of the troop move: the strongest own country with an own neighbour, one with no
// foreign neighbour (whose armies defend nothing) before one on a border.
int moveOrigin(const WorldTable& world) {
  int chosen = 0;
  bool chosenInterior = false;
  for (int country = 1; country <= countryCount; ++country) {
    if (!humanHolds(world, country) || strongestOwnNeighbour(world, country) == 0) continue;
    const bool interior = !bordersForeign(world, country);
    if (chosen == 0 || (interior && !chosenInterior) ||
        (interior == chosenInterior && world.armies(country) > world.armies(chosen))) {
      chosen = country;
      chosenInterior = interior;
    }
  }
  return chosen;
}

// The destination: the weakest own neighbour on a border, else the first own neighbour.
int moveDestination(const WorldTable& world, int origin) {
  int chosen = 0;
  for (const int neighbour : neighboursOf(origin)) {
    if (!humanHolds(world, neighbour)) continue;
    if (chosen == 0) chosen = neighbour;
    if (bordersForeign(world, neighbour) &&
        (!bordersForeign(world, chosen) || world.armies(neighbour) < world.armies(chosen))) {
      chosen = neighbour;
    }
  }
  return chosen;
}

}  // namespace

void KeyLine::type(char character) {
  if (count < keys.size()) keys[count++] = Key::character(character);
}

void KeyLine::type(std::string_view text) {
  for (const char character : text) type(character);
}

void KeyLine::typeNumber(float value) {
  std::array<char, 32> text{};
  if (value == std::floor(value) && std::fabs(value) < 1e15f) {
    std::snprintf(text.data(), text.size(), "%.0f", static_cast<double>(value));
  } else {
    std::snprintf(text.data(), text.size(), "%.9G", static_cast<double>(value));
  }
  type(std::string_view(text.data()));
}

PlannedAttack policyPlan(const WorldTable& world) {
  ComputerState scratch;
  planAttack(scratch, world, Side::human);
  return scratch.plannedAttack;
}

bool policyAttacks(float attackers, float defenders) {
  return attackers >= policyMinimumArmies &&
         10.0 * attackers >= policyRatioTenths * static_cast<double>(defenders);
}

int strongestOwnNeighbour(const WorldTable& world, int target) {
  int chosen = 0;
  for (const int neighbour : neighboursOf(target)) {
    if (humanHolds(world, neighbour) &&
        (chosen == 0 || world.armies(neighbour) > world.armies(chosen))) {
      chosen = neighbour;
    }
  }
  return chosen;
}

float moveInCount(float armies) {
  if (armies >= 2) return std::floor(armies / 2);
  return std::floor(armies) - 1;
}

void policyAnswer(const Situation& game, Question question, const QuestionContext& context,
                  KeyLine& line) {
  const WorldTable& world = game.world;
  switch (question) {
    case Question::placement: {
      const PlannedAttack plan = policyPlan(world);
      const int country = plan.none() ? placementWithoutPlan(world) : countryOf(plan.source);
      line.typeNumber(static_cast<float>(country));
      line.type(',');
      line.typeNumber(game.reinforcementPool);
      line.enter();
      return;
    }
    case Question::actionMenu: {
      const PlannedAttack plan = policyPlan(world);
      const bool attack =
          !plan.none() && policyAttacks(world.armies(countryOf(plan.source)),
                                        world.armies(countryOf(plan.target)));
      line.type(attack ? 'A' : 'P');
      return;
    }
    case Question::attackTarget: {
      const PlannedAttack plan = policyPlan(world);
      line.typeNumber(static_cast<float>(plan.none() ? bestTarget(world) : countryOf(plan.target)));
      line.enter();
      return;
    }
    case Question::attackSource:
      line.typeNumber(static_cast<float>(strongestOwnNeighbour(world, countryOf(context.target))));
      line.enter();
      return;
    case Question::goAgain:
      line.type(policyAttacks(game.attackerArmies, game.defenderArmies) ? 'Y' : 'N');
      return;
    case Question::moveInCount:
      line.typeNumber(moveInCount(world.armies(context.attackFrom)));
      line.enter();
      return;
    case Question::moveOrigin:
      line.typeNumber(static_cast<float>(moveOrigin(world)));
      line.enter();
      return;
    case Question::moveDestination:
      line.typeNumber(static_cast<float>(moveDestination(world, countryOf(context.origin))));
      line.enter();
      return;
    case Question::moveCount:
      line.typeNumber(std::floor(world.armies(countryOf(context.origin))) - 1);
      line.enter();
      return;
    case Question::seed:
    case Question::speed:
    case Question::anyKey:
      line.type(' ');
      return;
  }
}

}  // namespace conquest::advisor
