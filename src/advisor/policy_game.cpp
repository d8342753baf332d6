/*
 * Plays one whole game with the default policy as the human and returns its keys, its questions
 * and its result.
 */
#include "advisor/policy_game.hpp"

#include "advisor/playout_player.hpp"
#include "play/play.hpp"

namespace conquest::advisor {

PolicyGame playPolicyGame(std::int64_t seed, int maxCycles) {
  return playPolicyGame(openingKeys(seed), maxCycles);
}

PolicyGame playPolicyGame(std::span<const Key> opening, int maxCycles) {
  PolicyGame record;
  PlayoutPlayer player;
  Game game(player, player, Game::Unseen{});
  player.play(game);
  player.recordInto(&record);
  player.start(opening, {}, std::nullopt, maxCycles);
  const Outcome outcome = runGame(game, maxCycles);
  record.won = outcome.ending == Ending::victory && outcome.winner == Side::human;
  // When the human loses its last country, pause raises cyclesBegun to the limit, so the cycle
  // noted there is reported.
  record.cycles = player.humanOutAt() != 0 ? player.humanOutAt() : game.cyclesBegun;
  return record;
}

}  // namespace conquest::advisor
