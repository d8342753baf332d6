#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/game.hpp"

namespace conquest::advisor {

// The game's state as plain values: everything the game's rules read, nothing of the screen.
struct GameState {
  RandomGenerator random;
  WorldTable world;
  SideTally tally;
  GameSpeed speed;
  ComputerState computer;
  float attackerArmies = 0;
  float defenderArmies = 0;
  float reinforcementPool = 0;
  int cyclesBegun = 0;
};

GameState stateOf(const Game& game);
// Sets the game's state (the battle's dice are left: no exchange reads the dice of the last).
void restore(Game& game, const GameState& state);

// What the questions of a turn refer to, as the game was asked them: the target typed before
// FROM WHICH, the origin before MOVE TO WHERE, the destination before MOVE HOW MANY, and the attack
// under way (GO AGAIN, the move-in). 0 where nothing was named.
struct QuestionContext {
  float target = 0;
  float origin = 0;
  float destination = 0;
  int attackFrom = 0;
  int attackTo = 0;
};

// Whether the question is one of the human's turn (placement to the troop move).
bool isTurnQuestion(Question question);

// A question of the human's turn that a key script stops at: the game at the start of that turn,
// the keys typed in the turn up to the question (the keys typed into a line not yet ended are
// left out: the question stands as asked), the question, what it refers to and the game's state
// at the question. Replaying `turnKeys` from `turnStart` with the game's own generator gives the
// state at the question again; the advice plays on from there with generators of its own.
struct Position {
  GameState turnStart;
  std::vector<Key> turnKeys;
  Question question = Question::placement;
  QuestionContext context;
  GameState atQuestion;
};

// The position a key script stops at, or nullopt with a one-line reason in `why` when the script
// does not stop at a question of the human's turn (the game won, the keys stop elsewhere).
std::optional<Position> positionOf(std::span<const Key> keys, std::string& why);

// The key script that opens a fast game from `seed` and stops at the first placement question:
// the seed typed, "F", and a key at the tally.
std::vector<Key> openingKeys(std::int64_t seed);

}  // namespace conquest::advisor
