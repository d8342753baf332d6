#include "history/game_summary.hpp"

#include <memory>

#include "compat/bit_cast.hpp"
#include "odds/battle_odds.hpp"
#include "play/play.hpp"
#include "session/headless_terminal.hpp"

namespace conquest {

namespace {

// The chance of taking the country fought to the end from these counts, when the odds cover them.
std::optional<double> chanceOfTaking(float attackers, float defenders) {
  const BattleOdds odds = battleOdds(attackers, defenders);
  if (odds.status != BattleOdds::Status::odds) return std::nullopt;
  return odds.win;
}

// Hears a game played out: the seed once it is read, the human's battles, the end.
class SummaryListener final : public Observer {
 public:
  void follow(const Game& game) { game_ = &game; }

  void asks(Question question) override {
    // The speed is asked right after the seed is read into the generator.
    if (question == Question::speed && !summary.seed) {
      summary.seed = bitCast<float>(game_->random.state);
    }
  }
  void attackBegins(Side side, int from, int to) override {
    opening_.reset();
    if (side != Side::human) return;
    opening_ = chanceOfTaking(game_->world.armies(from), game_->world.armies(to));
  }
  void exchange(float attackers, float defenders) override {
    attackers_ = attackers;
    defenders_ = defenders;
  }
  void attackEnds(Side side, int, int, AttackEnd end) override {
    if (side != Side::human || !opening_) return;
    std::optional<double> got = end == AttackEnd::conquered ? 1.0 : 0.0;
    if (end == AttackEnd::brokenOff || end == AttackEnd::stalled) {
      got = chanceOfTaking(attackers_, defenders_);
    }
    if (!got) return;
    summary.luck.battles += 1;
    summary.luck.expected += *opening_;
    summary.luck.got += *got;
    opening_.reset();
  }
  void gameOver(Side winner, int) override { summary.winner = winner; }

  GameSummary summary;

 private:
  const Game* game_ = nullptr;
  std::optional<double> opening_;
  float attackers_ = 0;
  float defenders_ = 0;
};

}  // namespace

GameSummary summarizeGame(const std::vector<Key>& keys) {
  HeadlessTerminal terminal(keys);
  SummaryListener listener;
  const auto game = std::make_unique<Game>(terminal, &listener);
  listener.follow(*game);
  runGame(*game);
  listener.summary.cycles = game->cyclesBegun;
  return listener.summary;
}

}  // namespace conquest
