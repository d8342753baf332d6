#include "advisor/policy.hpp"

#include <cmath>
#include <cstdio>

#include "computer/survey.hpp"
#include "rules/army_move.hpp"
#include "world/adjacency.hpp"

namespace conquest::advisor {

namespace {

bool bordersForeign(const WorldTable& world, int country) {
  for (const int neighbour : neighboursOf(country)) {
    if (!humanHolds(world, neighbour)) return true;
  }
  return false;
}

int countryOf(float number) {
  return countryIndex(number).value_or(0);
}

// Of the human's countries among `countries`, the weakest on a border, else the first; 0 if none.
template <typename Countries>
int weakestOnBorder(const WorldTable& world, const Countries& countries) {
  int chosen = 0;
  for (const int country : countries) {
    if (!humanHolds(world, country)) continue;
    if (chosen == 0) chosen = country;
    if (bordersForeign(world, country) &&
        (!bordersForeign(world, chosen) || world.armies(country) < world.armies(chosen))) {
      chosen = country;
    }
  }
  return chosen;
}

constexpr std::array<int, countryCount> everyCountry = [] {
  std::array<int, countryCount> countries{};
  for (int c = 0; c < countryCount; ++c) countries[static_cast<std::size_t>(c)] = c + 1;
  return countries;
}();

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

}  // namespace

void KeyLine::type(char character) {
  if (count < keys.size()) keys[count++] = Key::character(character);
}

void KeyLine::type(std::string_view text) {
  for (const char character : text) type(character);
}

void KeyLine::typeNumber(float value) {
  if (value == std::floor(value) && std::fabs(value) < 1e15f) {
    // Whole numbers, nearly every answer, by their digits: the policy types many.
    auto whole = static_cast<long long>(value);
    if (whole < 0) type('-');
    std::array<char, 20> digits{};
    std::size_t length = 0;
    unsigned long long rest = whole < 0 ? 0ull - static_cast<unsigned long long>(whole)
                                        : static_cast<unsigned long long>(whole);
    do {
      digits[length++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    while (length > 0) type(digits[--length]);
    return;
  }
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.9G", static_cast<double>(value));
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

std::vector<int> sourcesFor(const WorldTable& world, float target) {
  std::vector<int> sources;
  for (const int neighbour : neighboursOf(countryOf(target))) {
    if (humanHolds(world, neighbour) && isNeighbour(static_cast<float>(neighbour), target)) {
      sources.push_back(neighbour);
    }
  }
  return sources;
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
      // Without a plan, on its weakest country on a border.
      const int country =
          plan.none() ? weakestOnBorder(world, everyCountry) : countryOf(plan.source);
      line.typeNumber(static_cast<float>(country));
      line.type(',');
      line.typeNumber(game.reinforcementPool);
      line.enter();
      return;
    }
    case Question::actionMenu: {
      const PlannedAttack plan = policyPlan(world);
      const bool attack = !plan.none() && policyAttacks(world.armies(countryOf(plan.source)),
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
    case Question::attackSource: {
      // Its strongest country that borders the target as typed; none may (a target typed with a
      // fraction), and then every answer is refused and ATTACK WHO asked again.
      int source = 0;
      for (const int own : sourcesFor(world, context.target)) {
        if (source == 0 || world.armies(own) > world.armies(source)) source = own;
      }
      line.typeNumber(static_cast<float>(source));
      line.enter();
      return;
    }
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
      // Its weakest neighbour of its own on a border, else the first of its own.
      line.typeNumber(
          static_cast<float>(weakestOnBorder(world, neighboursOf(countryOf(context.origin)))));
      line.enter();
      return;
    case Question::moveCount: {
      // All but one; none where that would overflow the destination (and, when no count at
      // all is accepted, the game leads back to the menu).
      const float origin = world.armies(countryOf(context.origin));
      const float destination = world.armies(countryOf(context.destination));
      const float count = std::floor(origin) - 1;
      line.typeNumber(leavesOneBehind(origin, destination, count) ? count : 0);
      line.enter();
      return;
    }
    case Question::seed:
    case Question::speed:
    case Question::anyKey:
      line.type(' ');
      return;
  }
}

}  // namespace conquest::advisor
