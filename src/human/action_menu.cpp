#include "human/dialogues.hpp"
#include "human/human_turn.hpp"

namespace conquest {

void humanTurn(Game& game) {
  game.observer.turnBegins(Side::human);
  humanReinforce(game);
  humanActionMenu(game);
}

void humanActionMenu(Game& game) {
  ScreenServices& screen = game.screen;
  for (;;) {
    screen.printMessageLines(1, {}, {"ATTACK, PASS, MOVE OR REFRESH"});
    game.observer.asks(Question::actionMenu);
    // Keys are compared exactly: lower-case letters and every other key are ignored, and the
    // menu text is not printed again while the keyboard is polled.
    for (;;) {
      const KeyText key = screen.waitKey();
      if (key.view() == "A") {
        if (humanAttack(game) == TurnStep::turnEnds) return;
        break;
      }
      if (key.view() == "P") return;  // no redraw: the next turn starts on this board
      if (key.view() == "R") {
        drawBoard(game);
        break;
      }
      if (key.view() == "M") {
        if (humanTroopMove(game) == TurnStep::turnEnds) return;
        break;
      }
    }
  }
}

}  // namespace conquest
