/*
 * Plays one game to its end from a stored position with a given answer, and derives the generator
 * state for it. A playground builds its game once and restores the position into it for each
 * playout.
 */
#include "advisor/playout.hpp"

#include "advisor/playout_player.hpp"
#include "computer/computer_turn.hpp"
#include "human/human_turn.hpp"
#include "play/play.hpp"

namespace conquest::advisor {

namespace {

std::uint64_t splitmix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

}  // namespace

// The seed is mixed before the index goes in; a plain xor would give seed 1, index 2 and seed 2,
// index 1 the same state, 3.
std::uint32_t seedFor(std::uint64_t seed, std::uint64_t index) {
  return static_cast<std::uint32_t>(splitmix64(splitmix64(seed) ^ index) >> 32);
}

// The player is declared first because the game is constructed on it.
struct Playground::Parts {
  PlayoutPlayer player;
  Game game{player, player, Game::Unseen{}};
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
  // The turn restarts from its beginning, so the turn's earlier keys are handed over along with
  // the answer.
  restore(game, position.turnStart);
  player.start(position.turnKeys, answer.keys, generatorState, stopAt);
  PlayoutResult result;
  try {
    // The rest of the cycle the human's turn belongs to, then the turn cycles on, as the game
    // plays them.
    humanTurn(game);
    computerTurn(game, sovietBlockProfile);
    computerTurn(game, commonMarketProfile);
    result.won = turnCycle(game, stopAt) == Side::human;
  } catch (const StopRequest&) {
    // A stopped playout counts as not won, whatever stopped it.
    result.won = false;
  }
  result.cycles = player.humanOutAt() != 0 ? player.humanOutAt() : game.cyclesBegun;
  return result;
}

}  // namespace conquest::advisor
