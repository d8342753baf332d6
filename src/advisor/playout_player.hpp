#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "advisor/policy.hpp"
#include "advisor/policy_game.hpp"
#include "advisor/question_watch.hpp"
#include "screen/terminal.hpp"

namespace conquest::advisor {

// The human of a playout: first the keys that lead to the question, with the game's own
// generator; then at the question, when one is given, a generator of the playout's own; the
// answer weighed; then the default policy for every question after. Nothing is shown, the pauses
// take no time, and nothing is allocated (unless keys are recorded).
class PlayoutPlayer final : public Terminal, public QuestionWatch {
 public:
  void play(Game& game) {
    game_ = &game;
    watch(game);
  }
  // `stopAt`: the turn cycles after which the game stops (the human's loss stops it too).
  void start(std::span<const Key> prefix, std::span<const Key> answer,
             std::optional<std::uint32_t> generatorState, int stopAt);
  // Every key handed over and every question of the turn asked are added here too.
  void recordInto(PolicyGame* record) { record_ = record; }

  void present(const Picture&) override {}
  void pause(int) override;
  Key waitKey() override;
  void asks(Question asked) override;

  // The cycle in which the human lost its last country, 0 if it did not.
  int humanOutAt() const { return humanOutAt_; }

 private:
  Key next();

  Game* game_ = nullptr;
  std::span<const Key> prefix_;
  std::span<const Key> answer_;
  std::size_t prefixAt_ = 0;
  std::size_t answerAt_ = 0;
  KeyLine line_;
  std::size_t lineAt_ = 0;
  std::optional<std::uint32_t> generatorState_;
  bool atQuestion_ = false;
  int answers_ = 0;
  int stopAt_ = 0;
  int humanOutAt_ = 0;
  PolicyGame* record_ = nullptr;
};

}  // namespace conquest::advisor
