#include "advisor/playout_player.hpp"

#include <algorithm>

#include "game/game.hpp"

namespace conquest::advisor {

namespace {

// A player that has answered this many questions gives the game up (not won): the policy's
// answers are always accepted, so only a game that could not end otherwise gets there.
constexpr int answerLimit = 20000;

}  // namespace

void PlayoutPlayer::start(std::span<const Key> prefix, std::span<const Key> answer,
                          std::optional<std::uint32_t> generatorState, int stopAt) {
  prefix_ = prefix;
  answer_ = answer;
  prefixAt_ = 0;
  answerAt_ = 0;
  line_.count = 0;
  lineAt_ = 0;
  generatorState_ = generatorState;
  atQuestion_ = false;
  answers_ = 0;
  stopAt_ = stopAt;
  humanOutAt_ = 0;
}

// Once the human owns nothing it cannot win: the game stops when the next cycle would begin (its
// count of cycles is set to the limit, which the turn cycle checks first).
void PlayoutPlayer::pause(int) {
  if (game_->tally.humanCountries == 0 && humanOutAt_ == 0) {
    humanOutAt_ = game_->cyclesBegun;
    game_->cyclesBegun = std::max(game_->cyclesBegun, stopAt_);
  }
}

void PlayoutPlayer::asks(Question asked) {
  QuestionWatch::asks(asked);
  if (record_ != nullptr && isTurnQuestion(asked)) {
    record_->questions.push_back({record_->keys.size(), asked, game_->cyclesBegun});
  }
}

Key PlayoutPlayer::waitKey() {
  const Key key = next();
  if (record_ != nullptr) record_->keys.push_back(key);
  return key;
}

Key PlayoutPlayer::next() {
  for (;;) {
    if (lineAt_ < line_.count) return line_.keys[lineAt_++];
    if (prefixAt_ < prefix_.size()) return prefix_[prefixAt_++];
    if (!atQuestion_) {
      // The question: from here on the dice are the playout's own.
      atQuestion_ = true;
      if (generatorState_) game_->random.state = *generatorState_;
    }
    if (answerAt_ < answer_.size()) return answer_[answerAt_++];
    if (++answers_ > answerLimit) throw StopRequest{StopReason::keysExhausted};
    line_.count = 0;
    lineAt_ = 0;
    policyAnswer(situationOf(*game_), question, context, line_);
  }
}

}  // namespace conquest::advisor
