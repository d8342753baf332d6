#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "play/play.hpp"
#include "screen/terminal.hpp"

namespace conquest::bench {

// A terminal that plays the simplest human there is, by reading the screen as a player would: it
// types the seed and "F" for a fast game, presses a key after the opening tally, places its whole
// pool on its lowest-numbered country and passes at every action menu. Nothing is shown and the
// pauses are counted, not waited. When the screen asks for anything else the run stops, as a key
// script that runs out stops it.
class ScriptedHuman final : public Terminal {
 public:
  explicit ScriptedHuman(unsigned seed) : seed_(seed) {}

  // Starts again as a new player for a new game.
  void start(unsigned seed) { *this = ScriptedHuman(seed); }

  // The game whose screen and state the player reads; set before the game runs.
  void watch(const Game& game) { game_ = &game; }
  // Every key handed to the game is appended here as well (for writing a key script).
  void recordInto(std::vector<Key>* keys) { recorded_ = keys; }
  // The world table at every pause is appended here as well (positions met in play).
  void collectWorldsInto(std::vector<WorldTable>* worlds) { worlds_ = worlds; }

  void present(const Picture&) override { ++presents_; }
  Key waitKey() override;
  void pause(int) override {
    ++pauses_;
    if (worlds_ != nullptr) worlds_->push_back(game_->world);
  }
  void presentThenPause(const Picture& picture, int steps) override {
    present(picture);
    pause(steps);
  }

  std::uint64_t keys() const { return keys_; }
  std::uint64_t presents() const { return presents_; }
  std::uint64_t pauses() const { return pauses_; }
  // Whether the run stopped because the screen asked for something this player does not answer.
  bool lost() const { return lost_; }

 private:
  void type(unsigned number);
  void type(char character) { pending_[pendingCount_++] = Key::character(character); }
  void answer();
  Key take();

  unsigned seed_;
  const Game* game_ = nullptr;
  std::vector<Key>* recorded_ = nullptr;
  std::vector<WorldTable>* worlds_ = nullptr;
  std::array<Key, 32> pending_{};
  std::size_t pendingCount_ = 0;
  std::size_t pendingNext_ = 0;
  std::uint64_t keys_ = 0;
  std::uint64_t presents_ = 0;
  std::uint64_t pauses_ = 0;
  bool lost_ = false;
};

// The figures of one whole game played by ScriptedHuman from a seed.
struct ScriptedGame {
  Outcome outcome;
  std::uint64_t keys = 0;
  std::uint64_t fractions = 0;  // random fractions drawn
  std::uint64_t presents = 0;
  std::uint64_t pauses = 0;
  std::uint64_t pauseSteps = 0;
  int cycles = 0;
  bool lost = false;
};

// The state of the random generator once the seed dialogue has read `seed`.
std::uint32_t seedState(unsigned seed);
// How many fractions lead from one generator state to another (searching at most `limit`).
std::optional<std::uint64_t> fractionsBetween(std::uint32_t from, std::uint32_t to,
                                              std::uint64_t limit);

// Plays one whole game in `game` (freshly made on `player`) and returns its figures.
ScriptedGame playScriptedGame(Game& game, ScriptedHuman& player, int maxCycles = defaultMaxCycles);

// The keys of the scripted human's game of seed `seed`, played to its end (or `maxCycles`).
std::vector<Key> scriptedGameKeys(unsigned seed, int maxCycles = 1000);

}  // namespace conquest::bench
