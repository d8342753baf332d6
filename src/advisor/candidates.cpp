/*
 * Builds the short list of answers the advisor weighs at one question. The default policy's answer
 * goes in first, so it is the front of the result whatever the question; then the question's own
 * case offers alternatives drawn from the world table, best first where they are scored.
 * Everything passes through one list that drops repeated key sequences and stops at the limit, so
 * a case can offer more than fits. Where the world allows no acceptable answer, the policy's entry
 * is kept but marked as refused.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "advisor/playout.hpp"
#include "advisor/policy.hpp"
#include "computer/survey.hpp"
#include "human/dialogues.hpp"
#include "rules/army_move.hpp"
#include "screen/number_text.hpp"
#include "session/key_script.hpp"
#include "world/adjacency.hpp"

namespace conquest::advisor {

namespace {

// At most this many answers are weighed at a question, the policy's among them.
constexpr std::size_t candidateLimit = 4;

// Goes through KeyLine so that a label shows the same digits the answer types; no Enter is added,
// so the text holds the number alone.
std::string numberText(float value) {
  KeyLine line;
  line.typeNumber(value);
  std::string text;
  for (std::size_t k = 0; k < line.count; ++k) text += static_cast<char>(line.keys[k].code);
  return text;
}

// Writes straight into the caller's vector, which must outlive the list. The vector starts empty,
// so the first add always succeeds.
class CandidateList {
 public:
  explicit CandidateList(std::vector<Answer>& answers) : answers_(answers) {}

  // Adds the answer unless it is there already (or the list is full).
  void add(const KeyLine& line, std::string label, bool byPolicy = false) {
    if (answers_.size() >= candidateLimit) return;
    Answer answer;
    answer.keys.assign(line.keys.begin(),
                       line.keys.begin() + static_cast<std::ptrdiff_t>(line.count));
    // Answers are the same when their keys are, whatever their labels. The earlier entry stays, so
    // an alternative that equals the policy's answer neither takes a second place nor clears
    // byPolicy.
    for (const Answer& known : answers_) {
      if (known.keys == answer.keys) return;
    }
    for (const Key key : answer.keys) answer.script += formatKey(key);
    answer.label = std::move(label);
    answer.byPolicy = byPolicy;
    answers_.push_back(std::move(answer));
  }
  void addKey(char key, std::string label) {
    KeyLine line;
    line.type(key);
    add(line, std::move(label));
  }
  void addNumber(float number, std::string label) {
    KeyLine line;
    line.typeNumber(number);
    line.enter();
    add(line, std::move(label));
  }

 private:
  std::vector<Answer>& answers_;
};

// Countries ranked by a score, best first, the lower number first among equals.
std::vector<int> ranked(std::vector<std::pair<float, int>> scored) {
  // The sort must be stable: ties keep the order they were pushed in, and that is what puts the
  // lower number first for callers that count up from country 1.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<int> countries;
  for (const auto& [score, country] : scored) countries.push_back(country);
  return countries;
}

// The best ratio an own country would attack with, holding `extra` armies more.
float bestRatioFrom(const WorldTable& world, int country, float extra) {
  // Stays at -1 when every neighbour is the human's own, which the placement case reads as nothing
  // to attack from here.
  float best = -1;
  for (const int neighbour : neighboursOf(country)) {
    if (humanHolds(world, neighbour)) continue;
    best = std::max(best, attackRatio(world.armies(country) + extra, world.armies(neighbour)));
  }
  return best;
}

// `typed` is the line without its Enter. A placement is typed country first but reads better the
// other way round: "5,12" becomes "12 on 5".
std::string labelOfLine(Question question, const std::string& typed) {
  switch (question) {
    case Question::placement: {
      const std::size_t comma = typed.find(',');
      return typed.substr(comma + 1) + " on " + typed.substr(0, comma);
    }
    case Question::attackTarget:
      return "attack " + typed;
    case Question::attackSource:
      return "from " + typed;
    case Question::moveInCount:
      return "move " + typed + " in";
    case Question::moveOrigin:
      return "move from " + typed;
    case Question::moveDestination:
      return "move to " + typed;
    case Question::moveCount:
      return "move " + typed;
    default:
      return typed;
  }
}

std::string labelOfKey(char key) {
  switch (key) {
    case 'A':
      return "attack";
    case 'P':
      return "pass";
    case 'M':
      return "move troops";
    case 'Y':
      return "go again";
    case 'N':
      return "stop";
    default:
      return std::string(1, key);
  }
}

}  // namespace

std::vector<Answer> candidatesAt(const Position& position) {
  std::vector<Answer> answers;
  CandidateList list(answers);
  const GameState& state = position.atQuestion;
  const WorldTable& world = state.world;
  const QuestionContext& context = position.context;

  KeyLine policy;
  policyAnswer(situationOf(state), position.question, context, policy);
  std::string typed;
  for (std::size_t k = 0; k < policy.count; ++k) {
    // Enter is left out because `typed` serves both as label text and, for the counts, as the
    // number read back below.
    const char character = static_cast<char>(policy.keys[k].code);
    if (character != '\r') typed += character;
  }
  // A menu key is one key without Enter, so "A" gets a key label, while "7" and Enter make two
  // keys and get a line label. A lone Enter leaves `typed` empty and must also go the line way, as
  // there is no typed[0] to look up.
  const bool lineAnswer = policy.count > 1 || typed.empty();
  list.add(policy, lineAnswer ? labelOfLine(position.question, typed) : labelOfKey(typed[0]), true);

  switch (position.question) {
    case Question::placement: {
      std::vector<std::pair<float, int>> scored;
      for (int country = 1; country <= countryCount; ++country) {
        if (!humanHolds(world, country)) continue;
        // Each country is scored as if the whole pool already stood on it, since that is the
        // answer offered. Countries with no foreign neighbour are left out.
        const float ratio = bestRatioFrom(world, country, state.reinforcementPool);
        if (ratio >= 0) scored.emplace_back(ratio, country);
      }
      for (const int country : ranked(scored)) {
        KeyLine line;
        line.typeNumber(static_cast<float>(country));
        line.type(',');
        line.typeNumber(state.reinforcementPool);
        line.enter();
        list.add(line, numberText(state.reinforcementPool) + " on " + std::to_string(country));
      }
      break;
    }
    case Question::actionMenu:
      // Attack and move are offered only while the world gives them something to act on; passing
      // is offered regardless.
      if (!humanOwnsEveryCountry(world)) list.addKey('A', labelOfKey('A'));
      list.addKey('P', labelOfKey('P'));
      if (humanOwnsNeighbouringPair(world)) list.addKey('M', labelOfKey('M'));
      break;
    case Question::attackTarget: {
      std::vector<std::pair<float, int>> scored;
      for (int target = 1; target <= countryCount; ++target) {
        if (humanHolds(world, target)) continue;
        // A target is worth the ratio from the strongest own country beside it; 0 means none
        // borders it, so it is not offered.
        const int source = strongestOwnNeighbour(world, target);
        if (source != 0) {
          scored.emplace_back(attackRatio(world.armies(source), world.armies(target)), target);
        }
      }
      for (const int target : ranked(scored)) {
        list.addNumber(static_cast<float>(target), "attack " + std::to_string(target));
      }
      break;
    }
    case Question::attackSource: {
      std::vector<std::pair<float, int>> scored;
      for (const int source : sourcesFor(world, context.target)) {
        scored.emplace_back(world.armies(source), source);
      }
      if (scored.empty()) {
        answers.front().label = "any: the target borders none of yours";
        answers.front().refused = true;
      }
      for (const int source : ranked(scored)) {
        list.addNumber(static_cast<float>(source), "from " + std::to_string(source));
      }
      break;
    }
    case Question::goAgain:
      list.addKey('Y', labelOfKey('Y'));
      list.addKey('N', labelOfKey('N'));
      break;
    case Question::moveInCount:
    case Question::moveCount: {
      const bool moveIn = position.question == Question::moveInCount;
      // The origin and destination of a troop move have to be turned into country numbers first,
      // with 0 where that gives none; a move-in has its numbers ready in the context.
      const int from = moveIn ? context.attackFrom : countryIndex(context.origin).value_or(0);
      const int to = moveIn ? context.attackTo : countryIndex(context.destination).value_or(0);
      const float armies = world.armies(from);
      // The policy's count is refused only where no count is accepted (the troop move then
      // leads back to the menu).
      answers.front().refused =
          !leavesOneBehind(armies, world.armies(to), readNumbers(typed, 1)[0]);
      // All but one, the move-in rule's count, and none: with the policy's answer these just fill
      // the limit of four. From 7 armies the first is 6; from 1 army it is 0, the same keys as the
      // last, so only one of them is listed. Counts that fail leavesOneBehind are skipped.
      for (const float count : {std::floor(armies) - 1, moveInCount(armies), 0.0f}) {
        if (leavesOneBehind(armies, world.armies(to), count)) {
          list.addNumber(count, labelOfLine(position.question, numberText(count)));
        }
      }
      break;
    }
    case Question::moveOrigin: {
      if (!humanOwnsNeighbouringPair(world)) {
        answers.front().label = "any: no two of your countries border each other";
        answers.front().refused = true;
      }
      std::vector<std::pair<float, int>> scored;
      for (int country = 1; country <= countryCount; ++country) {
        // One army has to stay behind, so an origin needs at least 2 to send any, and an own
        // neighbour to send them to.
        if (humanHolds(world, country) && world.armies(country) >= 2 &&
            strongestOwnNeighbour(world, country) != 0) {
          scored.emplace_back(world.armies(country), country);
        }
      }
      for (const int origin : ranked(scored)) {
        list.addNumber(static_cast<float>(origin), "move from " + std::to_string(origin));
      }
      break;
    }
    case Question::moveDestination: {
      const int origin = countryIndex(context.origin).value_or(0);
      if (strongestOwnNeighbour(world, origin) == 0) {
        answers.front().label = "any: the origin borders none of yours";
        answers.front().refused = true;
      }
      // Destinations are not ranked: they come in neighbour order, so where there are many the
      // first ones fill the list.
      for (const int neighbour : neighboursOf(origin)) {
        if (humanHolds(world, neighbour)) {
          list.addNumber(static_cast<float>(neighbour), "move to " + std::to_string(neighbour));
        }
      }
      break;
    }
    default:
      break;
  }
  return answers;
}

}  // namespace conquest::advisor
