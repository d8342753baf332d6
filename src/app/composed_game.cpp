/*
 * Links the game to its keys and listeners: keys pass from the terminal through the watcher to the
 * game, whose reports go to the observers.
 */
#include "app/composed_game.hpp"

#include <utility>

namespace conquest {

ComposedGame::ComposedGame(Terminal& platform, std::vector<Key> script, Listeners listeners,
                           ResumePacing* pacing)
    : terminal_(platform, std::move(script), pacing),
      watcher_(terminal_),
      // Large; made once, before play.
      game_(
          std::make_unique<Game>(watcher_, listeners == Listeners::none ? nullptr : &observers_)) {
  if (listeners == Listeners::none) return;
  observers_.add(log_);
  log_.watchOwners(game_->world);
  if (listeners == Listeners::panel) {
    follower_ = std::make_unique<GameFollower>(*game_);
    observers_.add(*follower_);
    // The callback holds a plain pointer, so follower_ must not be replaced while keys can still
    // arrive.
    watcher_.watch([follower = follower_.get()](Key key) { follower->keyTaken(key); });
  }
}

Outcome ComposedGame::run(int maxCycles) {
  const Outcome outcome = runGame(*game_, maxCycles);
  game_->screen.endMessageEntries();  // the messages still on the screen end the log
  return outcome;
}

}  // namespace conquest
