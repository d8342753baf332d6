#include <array>

#include "computer/computer_turn.hpp"
#include "human/human_turn.hpp"
#include "play/play.hpp"
#include "world/side_names.hpp"

namespace conquest {

namespace {

// Tested in this order; the first side with all 43 countries wins, and its victory message
// (world/side_names.hpp) is shown.
constexpr std::array<Side, 3> victoryOrder{Side::human, Side::sovietBlock, Side::commonMarket};

}  // namespace

void endGame(Game& game) {
  // The board and the message stay for three short pauses; nothing waits for a key.
  pauseShort(game);
  pauseShort(game);
  pauseShort(game);
}

std::optional<Side> turnCycle(Game& game, int maxCycles) {
  for (;;) {
    // The limit is checked before the cycle draws its board.
    if (game.cyclesBegun >= maxCycles) return std::nullopt;
    ++game.cyclesBegun;

    drawBoard(game);
    // Reported once the board is drawn: the messages it erased belong to the cycle before.
    game.observer.cycleBegins(game.cyclesBegun);
    for (const Side side : victoryOrder) {
      if (game.tally.of(side) == static_cast<float>(countryCount)) {
        game.screen.setCursor(24, 1);
        game.screen.printText(namesOf(side).victory);
        game.observer.gameOver(side, game.cyclesBegun);
        endGame(game);
        return side;
      }
    }

    // A human who owns nothing has no turn; the two computer powers always play theirs.
    if (game.tally.humanCountries != 0) humanTurn(game);
    computerTurn(game, sovietBlockProfile);
    computerTurn(game, commonMarketProfile);
  }
}

}  // namespace conquest
