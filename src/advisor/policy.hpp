#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "advisor/position.hpp"

namespace conquest::advisor {

// The keys of one answer, held in place: nothing is allocated.
struct KeyLine {
  std::array<Key, 64> keys{};
  std::size_t count = 0;

  void type(char character);
  void type(std::string_view text);
  // A number as digits the game reads back as exactly `value` where it can ("12", "-1", "2.5");
  // a whole number up to 10^15 always.
  void typeNumber(float value);
  void enter() { type('\r'); }
};

// The default policy's threshold: the computer's rule with a bolder ratio. An attack is made, and
// fought on, while the attackers number at least 1.1 times the defenders and at least 2 (so the
// attackers always outnumber the defenders, and an exchange can never take the source). Of the
// thresholds tried from the opening (1.7 and 5 as the Soviet Block, 1.5, 1.3, 1.2), this one won
// most often.
inline constexpr int policyRatioTenths = 11;
inline constexpr float policyMinimumArmies = 2;

// What the policy reads of the game at a question.
struct Situation {
  const WorldTable& world;
  float reinforcementPool;
  float attackerArmies;
  float defenderArmies;
};
inline Situation situationOf(const Game& game) {
  return {game.world, game.reinforcementPool, game.battle.attackerArmies,
          game.battle.defenderArmies};
}
inline Situation situationOf(const GameState& state) {
  return {state.world, state.reinforcementPool, state.attackerArmies, state.defenderArmies};
}

// What the default policy answers to `question`, with what the question refers to
// (docs/advisor.md).
void policyAnswer(const Situation& game, Question question, const QuestionContext& context,
                  KeyLine& line);

// The policy's plan for the human's side: the computer's survey and focus on a scratch copy of
// the computer's state (the game's own is never touched), or none.
PlannedAttack policyPlan(const WorldTable& world);
// Whether an attack of `attackers` on `defenders` opens (or goes on) by the policy's thresholds.
bool policyAttacks(float attackers, float defenders);

inline bool humanHolds(const WorldTable& world, int country) {
  return world.owner(country) == code(Side::human);
}

// The own neighbour of `target` with the most armies (the first of equals), or 0.
int strongestOwnNeighbour(const WorldTable& world, int target);
// The own countries an attack on `target` (as typed: a fraction borders nothing) can come from,
// in neighbour order.
std::vector<int> sourcesFor(const WorldTable& world, float target);
// The count the policy moves in after a conquest from a source of `armies`: half, the source
// keeping the larger half, as the computer powers move; where that would leave no army behind,
// the most the rule accepts.
float moveInCount(float armies);

}  // namespace conquest::advisor
