#include <cstdint>

#include "compat/bit_cast.hpp"
#include "play/play.hpp"
#include "world/side_names.hpp"

namespace conquest {

void seedDialogue(ScreenServices& screen, RandomGenerator& random) {
  screen.endLine();
  const float seed = screen.textScreenNumberInput("Random Number Seed? ");
  random.state = bitCast<std::uint32_t>(seed);
}

void askSeedAndSpeed(Game& game) {
  ScreenServices& screen = game.screen;
  screen.clearScreen();
  game.observer.asks(Question::seed);
  seedDialogue(screen, game.random);
  screen.endLine();
  // The notice is text only: the state of the CAPS LOCK key is neither read nor set.
  screen.printText("PLEASE MAKE SURE THAT YOUR CAPS LOCK IS ON");
  screen.endLine();
  screen.printText("WOULD YOU LIKE A FAST OR SLOW GAME (F/S)");
  screen.endLine();
  game.observer.asks(Question::speed);
  // Only exactly "F" gives the fast game; every other key, "f" and "S" included, the slow one.
  game.speed = screen.waitKey().view() == "F" ? fastGame : slowGame;
}

void initializeWorld(Game& game) {
  ScreenServices& screen = game.screen;
  screen.enterGraphicsScreen();
  // The line end on row 24 scrolls, so the word stands on row 23 until the screen is cleared.
  screen.setCursor(24, 35);
  screen.printText("INITIALIZING");
  screen.endLine();
  game.tally.humanCountries = 0;
  game.tally.sovietCountries = 0;
  game.tally.marketCountries = 0;
  loadWorldData(game.world);
}

void dealOpening(Game& game) {
  game.screen.clearScreen();
  dealCountries(game.world, game.random);
  countTallies(game.world, game.tally);
  placeStartingArmies(game.world, game.random);
}

void showTally(Game& game) {
  ScreenServices& screen = game.screen;
  screen.setCursor(23, 1);
  screen.printTexts({namesOf(Side::human).tally, " "});
  screen.printNumber(game.tally.humanCountries);
  screen.printText(" ");
  screen.printTexts({namesOf(Side::sovietBlock).tally, " "});
  screen.printNumber(game.tally.sovietCountries);
  screen.printText(" ");
  screen.printTexts({namesOf(Side::commonMarket).tally, " "});
  screen.printNumber(game.tally.marketCountries);
  screen.endLine();
  screen.printText("PRESS ANY KEY TO CONTINUE");
  game.observer.asks(Question::anyKey);
  screen.waitKey();  // any key; it is not used further
}

void startUp(Game& game) {
  askSeedAndSpeed(game);
  initializeWorld(game);
  dealOpening(game);
  showTally(game);
}

}  // namespace conquest
