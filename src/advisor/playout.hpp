#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "advisor/position.hpp"

namespace conquest::advisor {

// How far a playout plays: at most this many turn cycles after the position's; a game still
// going then counts as not won.
inline constexpr int playoutCycleLimit = 100;

// One answer to a question: the keys typed, their key-script text and what it does in words.
struct Answer {
  std::vector<Key> keys;
  std::string script;     // the keys as key-script text ("30,4\n")
  std::string label;      // "4 armies on 30", "attack", "Y"
  bool byPolicy = false;  // the default policy's own answer
  // No answer can be accepted here (a target typed with a fraction borders nothing, no two of
  // the human's countries border each other): the game refuses it and asks its dialogue again
  // from the start, or goes back to the menu.
  bool refused = false;
};

// The candidate answers at a position, the default policy's first (docs/advisor.md).
std::vector<Answer> candidatesAt(const Position& position);

// The generator state of playout `index` for the advisor seed `seed` (splitmix64 of both).
std::uint32_t seedFor(std::uint64_t seed, std::uint64_t index);

// How a playout ended.
struct PlayoutResult {
  bool won = false;
  int cycles = 0;  // the turn cycles begun when it ended
};

// A place to play playouts in, made once and used again for every playout: a playout allocates
// nothing. One per thread.
class Playground {
 public:
  Playground();
  ~Playground();
  Playground(const Playground&) = delete;
  Playground& operator=(const Playground&) = delete;

  // Plays the game on from `position`: the turn's keys from the turn's start with the game's own
  // generator, then, at the question, the generator replaced by one in state `generatorState`,
  // `answer` typed, and the human played by the default policy to the end of the game or the
  // cycle limit, the computer powers by their own rules.
  PlayoutResult play(const Position& position, const Answer& answer, std::uint32_t generatorState);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace conquest::advisor
