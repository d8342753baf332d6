#include "advisor/playout.hpp"

#include <algorithm>
#include <span>

#include "advisor/policy.hpp"
#include "advisor/question_watch.hpp"
#include "computer/computer_turn.hpp"
#include "human/human_turn.hpp"
#include "play/play.hpp"

namespace conquest::advisor {

namespace {

// A playout whose player has answered this many questions is abandoned (not won): the policy's
// answers are always accepted, so only a game that could not end otherwise gets there.
constexpr int answerLimit = 20000;

std::uint64_t splitmix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// The human of a playout: first the turn's keys as the game had them, then at the question a
// generator of the playout's own and the answer weighed, then the default policy. Nothing is
// shown and the pauses take no time.
class PlayoutPlayer final : public Terminal, public QuestionWatch {
 public:
  void start(const Position& position, const Answer& answer, std::uint32_t generatorState,
             int stopAt) {
    prefix_ = position.turnKeys;
    answer_ = answer.keys;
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

  void present(const Picture&) override {}
  // Once the human owns nothing it cannot win: the playout ends when the next cycle would begin.
  void pause(int) override {
    Game& game = mutableGame();
    if (game.tally.humanCountries == 0 && humanOutAt_ == 0) {
      humanOutAt_ = game.cyclesBegun;
      game.cyclesBegun = std::max(game.cyclesBegun, stopAt_);
    }
  }
  Key waitKey() override {
    for (;;) {
      if (lineAt_ < line_.count) return line_.keys[lineAt_++];
      if (prefixAt_ < prefix_.size()) return prefix_[prefixAt_++];
      if (!atQuestion_) {
        // The question: from here on the dice are the playout's own.
        atQuestion_ = true;
        mutableGame().random.state = generatorState_;
      }
      if (answerAt_ < answer_.size()) return answer_[answerAt_++];
      if (++answers_ > answerLimit) throw StopRequest{StopReason::keysExhausted};
      line_.count = 0;
      lineAt_ = 0;
      policyAnswer(situationOf(*game_), question, context, line_);
    }
  }

  void play(Game& game) { game_ = &game; }
  int humanOutAt() const { return humanOutAt_; }

 private:
  Game& mutableGame() { return const_cast<Game&>(*game_); }

  std::span<const Key> prefix_;
  std::span<const Key> answer_;
  std::size_t prefixAt_ = 0;
  std::size_t answerAt_ = 0;
  KeyLine line_;
  std::size_t lineAt_ = 0;
  std::uint32_t generatorState_ = 0;
  bool atQuestion_ = false;
  int answers_ = 0;
  int stopAt_ = 0;
  int humanOutAt_ = 0;
};

}  // namespace

std::uint32_t seedFor(std::uint64_t seed, std::uint64_t index) {
  return static_cast<std::uint32_t>(splitmix64(splitmix64(seed) ^ index) >> 32);
}

struct Playground::Parts {
  PlayoutPlayer player;
  Game game{player, player, Game::UnheardMessages{}};
};

Playground::Playground() : parts_(std::make_unique<Parts>()) {
  parts_->player.play(parts_->game);
  parts_->game.screen.enterGraphicsScreen();
}

Playground::~Playground() = default;

PlayoutResult Playground::play(const Position& position, const Answer& answer,
                               std::uint32_t generatorState) {
  Game& game = parts_->game;
  PlayoutPlayer& player = parts_->player;
  const int stopAt = position.atQuestion.cyclesBegun + playoutCycleLimit;
  restore(game, position.turnStart);
  player.start(position, answer, generatorState, stopAt);
  PlayoutResult result;
  try {
    // The rest of the cycle the human's turn belongs to, then the turn cycles on, as the game
    // plays them.
    humanTurn(game);
    computerTurn(game, sovietBlockProfile);
    computerTurn(game, commonMarketProfile);
    result.won = turnCycle(game, stopAt) == Side::human;
  } catch (const StopRequest&) {
    result.won = false;
  }
  result.cycles = player.humanOutAt() != 0 ? player.humanOutAt() : game.cyclesBegun;
  return result;
}

}  // namespace conquest::advisor
