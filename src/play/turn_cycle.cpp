#include <array>
#include <string_view>

#include "computer/computer_turn.hpp"
#include "human/human_turn.hpp"
#include "play/play.hpp"

namespace conquest {

namespace {

struct Conquest {
  Side side;
  std::string_view message;
};

// Tested in this order; the first side with all 43 countries wins.
constexpr std::array<Conquest, 3> conquests{{
    {Side::human, "YOU HAVE CONQUERED THE WORLD"},
    {Side::sovietBlock, "THE SOVIET BLOCK HAS CONQUERED THE WORLD"},
    {Side::commonMarket, "THE COMMON MARKET HAS CONQUERED THE WORLD"},
}};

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
    for (const Conquest& conquest : conquests) {
      if (game.tally.of(conquest.side) == static_cast<float>(countryCount)) {
        game.screen.setCursor(24, 1);
        game.screen.printText(conquest.message);
        game.observer.gameOver(conquest.side, game.cyclesBegun);
        endGame(game);
        return conquest.side;
      }
    }

    // A human who owns nothing has no turn; the two computer powers always play theirs.
    if (game.tally.humanCountries != 0) humanTurn(game);
    computerTurn(game, sovietBlockProfile);
    computerTurn(game, commonMarketProfile);
  }
}

}  // namespace conquest
