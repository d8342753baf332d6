#pragma once

#include "advisor/position.hpp"
#include "screen/observer.hpp"

namespace conquest::advisor {

// Follows what the game asks and what each question refers to, from the game's reports and the
// line last typed (the screen's line buffer holds the answer to the question before).
class QuestionWatch : public Observer {
 public:
  void watch(const Game& game) { game_ = &game; }
  void asks(Question question) override;
  void attackBegins(Side side, int from, int to) override;

  Question question = Question::seed;
  QuestionContext context;

 protected:
  const Game* game_ = nullptr;
};

}  // namespace conquest::advisor
