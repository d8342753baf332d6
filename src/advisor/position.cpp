/*
 * Replays a key script in a fresh game and cuts out the human turn it stops in. The terminal
 * throws once the keys are used up, and the watch, told of each turn and question along the way,
 * still holds the last snapshots and key counts, from which the position is built. The watch's
 * base class also serves the playouts, which need the same typed target, origin and destination.
 */
#include "advisor/position.hpp"

#include <string>

#include "advisor/question_watch.hpp"
#include "play/play.hpp"
#include "screen/number_text.hpp"

namespace conquest::advisor {

namespace {

// The value stays a float, so a target typed with a fraction keeps it and finds no source in
// sourcesFor.
float lastTyped(const Game& game) {
  return readNumbers(game.screen.lineBuffer(), 1)[0];
}

// Hands the script's keys over one by one; when they run out the run stops there.
class ScriptTerminal final : public Terminal {
 public:
  explicit ScriptTerminal(std::span<const Key> keys) : keys_(keys) {}
  void present(const Picture&) override {}
  void pause(int) override {}
  Key waitKey() override {
    if (taken_ == keys_.size()) throw StopRequest{StopReason::keysExhausted};
    return keys_[taken_++];
  }
  std::size_t taken() const { return taken_; }

 private:
  std::span<const Key> keys_;
  std::size_t taken_ = 0;
};

// Notes the game at the start of each human turn and at each question, with the keys taken then.
class PositionWatch final : public QuestionWatch {
 public:
  explicit PositionWatch(const ScriptTerminal& terminal) : terminal_(terminal) {}

  void turnBegins(Side side) override {
    if (side != Side::human) return;
    // Overwritten at each human turn, so after the run it describes the last one begun.
    turnStart = stateOf(*game_);
    turnKeysFrom = terminal_.taken();
  }
  void asks(Question asked) override {
    QuestionWatch::asks(asked);
    atQuestion = stateOf(*game_);
    // Taken before any key of the answer, so a half-typed line is left out: with 3 keys taken at
    // the turn's start and 7 here, turnKeys holds keys 3 to 6, counted from 0.
    askedAt = terminal_.taken();
  }

  GameState turnStart;
  std::size_t turnKeysFrom = 0;
  GameState atQuestion;
  std::size_t askedAt = 0;

 private:
  const ScriptTerminal& terminal_;
};

}  // namespace

void QuestionWatch::asks(Question asked) {
  // The line typed last answered the question before this one (MOVE HOW MANY is asked again
  // after a refused count, which is then the line typed last).
  const Question before = question;
  question = asked;
  if (asked == Question::attackSource) context.target = lastTyped(*game_);
  if (asked == Question::moveDestination) context.origin = lastTyped(*game_);
  if (asked == Question::moveCount && before == Question::moveDestination) {
    context.destination = lastTyped(*game_);
  }
}

void QuestionWatch::attackBegins(Side side, int from, int to) {
  // Attacks of the computer powers are skipped, or they would overwrite the pair the human's
  // questions refer to.
  if (side != Side::human) return;
  context.attackFrom = from;
  context.attackTo = to;
}

// Must copy the same fields as restore: one left out of either leaves a stale value in a restored
// game.
GameState stateOf(const Game& game) {
  GameState state;
  state.random = game.random;
  state.world = game.world;
  state.tally = game.tally;
  state.speed = game.speed;
  state.computer = game.computer;
  state.attackerArmies = game.battle.attackerArmies;
  state.defenderArmies = game.battle.defenderArmies;
  state.reinforcementPool = game.reinforcementPool;
  state.cyclesBegun = game.cyclesBegun;
  return state;
}

void restore(Game& game, const GameState& state) {
  game.random = state.random;
  game.world = state.world;
  game.tally = state.tally;
  game.speed = state.speed;
  game.computer = state.computer;
  game.battle.attackerArmies = state.attackerArmies;
  game.battle.defenderArmies = state.defenderArmies;
  game.reinforcementPool = state.reinforcementPool;
  game.cyclesBegun = state.cyclesBegun;
}

bool isTurnQuestion(Question question) {
  switch (question) {
    case Question::seed:
    case Question::speed:
    case Question::anyKey:
      return false;
    default:
      return true;
  }
}

std::optional<Position> positionOf(std::span<const Key> keys, std::string& why) {
  ScriptTerminal terminal(keys);
  PositionWatch watch(terminal);
  Game game(terminal, &watch);
  // Has to come before runGame, since the watch reads the game through this pointer at the first
  // question.
  watch.watch(game);
  const Outcome outcome = runGame(game);
  if (outcome.ending == Ending::victory) {
    why = "the game is over: the key script plays it to its end";
    return std::nullopt;
  }
  if (outcome.ending != Ending::keysExhausted) {
    why = "the key script stops at no question of your turn: the game runs on to the cycle limit";
    return std::nullopt;
  }
  // The watch starts out at Question::seed, so a run that stops before any question is refused
  // here too.
  if (!isTurnQuestion(watch.question)) {
    why = "the key script stops at the start of the game, not at a question of your turn";
    return std::nullopt;
  }
  Position position;
  position.turnStart = watch.turnStart;
  position.turnKeys.assign(keys.begin() + static_cast<std::ptrdiff_t>(watch.turnKeysFrom),
                           keys.begin() + static_cast<std::ptrdiff_t>(watch.askedAt));
  position.question = watch.question;
  position.context = watch.context;
  position.atQuestion = watch.atQuestion;
  return position;
}

std::vector<Key> openingKeys(std::int64_t seed) {
  std::vector<Key> keys;
  // Seed -5 gives '-', '5', return, 'F' and a space.
  for (const char character : std::to_string(seed)) keys.push_back(Key::character(character));
  for (const char character : {'\r', 'F', ' '}) keys.push_back(Key::character(character));
  return keys;
}

}  // namespace conquest::advisor
