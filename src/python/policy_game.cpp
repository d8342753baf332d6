#include "python/policy_game.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "advisor/policy.hpp"
#include "advisor/position.hpp"
#include "advisor/question_watch.hpp"
#include "python/batch_play.hpp"
#include "session/key_script.hpp"

namespace conquest {

namespace {

// The human's side played by the default policy: the opening's keys, then the policy's answer
// to each question, key by key. The reports it reads are the question and what it refers to.
class PolicyPlayer final : public Terminal, public advisor::QuestionWatch {
 public:
  PolicyPlayer(std::int64_t seed, int answerLimit, bool keepKeys)
      : opening_(advisor::openingKeys(seed)), answerLimit_(answerLimit), keepKeys_(keepKeys) {}

  void present(const Picture&) override {}
  void pause(int) override {}
  Key waitKey() override {
    const Key key = next();
    if (keepKeys_) keys_ += formatKey(key);
    return key;
  }

  std::string& keys() { return keys_; }

 private:
  Key next() {
    if (openingAt_ < opening_.size()) return opening_[openingAt_++];
    if (lineAt_ < line_.count) return line_.keys[lineAt_++];
    if (++answers_ > answerLimit_) throw StopRequest{StopReason::keysExhausted};
    line_.count = 0;
    lineAt_ = 0;
    advisor::policyAnswer(advisor::situationOf(*game_), question, context, line_);
    if (line_.count == 0) line_.type(' ');
    return line_.keys[lineAt_++];
  }

  std::vector<Key> opening_;
  std::size_t openingAt_ = 0;
  advisor::KeyLine line_;
  std::size_t lineAt_ = 0;
  int answers_ = 0;
  int answerLimit_;
  bool keepKeys_;
  std::string keys_;
};

// The most questions a game's policy may answer in one cycle, on average: far more than any
// turn asks (a turn's attacks end when the human has no armies left to attack with).
constexpr int answersPerCycle = 2000;

}  // namespace

PolicyGame playDefaultPolicy(std::int64_t seed, int maxCycles, bool keepKeys) {
  const long limit = static_cast<long>(answersPerCycle) * (static_cast<long>(maxCycles) + 1);
  PolicyPlayer player(seed, limit > INT32_MAX ? INT32_MAX : static_cast<int>(limit), keepKeys);
  // The reports go to the player alone, and the screen shows nothing (nobody looks): the game is
  // the same seen or unseen.
  auto game = std::make_unique<Game>(player, player, Game::Unseen{});
  player.watch(*game);
  const Outcome outcome = runGame(*game, maxCycles);
  PolicyGame result;
  result.seed = seed;
  result.ending = outcome.ending;
  result.winner = outcome.winner;
  result.cycles = game->cyclesBegun;
  result.keys = std::move(player.keys());
  return result;
}

std::vector<PolicyGame> playDefaultPolicy(std::int64_t first, std::int64_t stop, int maxCycles,
                                          int threads) {
  const std::size_t count = stop > first ? static_cast<std::size_t>(stop - first) : 0;
  std::vector<PolicyGame> games(count);
  runOnThreads(count, threads, [&](std::size_t k) {
    games[k] = playDefaultPolicy(first + static_cast<std::int64_t>(k), maxCycles, false);
  });
  return games;
}

}  // namespace conquest
