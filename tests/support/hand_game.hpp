#pragma once

#include <cstddef>
#include <memory>

#include "computer/hand_world.hpp"
#include "game/game.hpp"
#include "report/game_follower.hpp"
#include "report/message_log.hpp"
#include "session/headless_terminal.hpp"
#include "view/game_view.hpp"

namespace conquest::test {

// A game whose world the test sets by hand, followed as a front end follows it; nothing is played.
struct HandGame {
  HandGame() : game(std::make_unique<Game>(terminal)), follower(*game) {
    game->world = test::handWorld(3, Side::commonMarket);
  }
  void deal() { follower.cycleBegins(1); }
  GameView view(const ViewInputs& inputs = {}) const { return describeGame(follower, log, inputs); }
  const CountryLine& country(const GameView& view, int number) const {
    return view.board[static_cast<std::size_t>(number - 1)];
  }

  HeadlessTerminal terminal{{}};
  std::unique_ptr<Game> game;
  GameFollower follower;
  MessageLog log;
};

inline ViewInputs hovering(int country) {
  ViewInputs inputs;
  inputs.hover = country;
  return inputs;
}

}  // namespace conquest::test
