/*
 * Asks the human for two countries and repeats both questions until the pair passes, taking its
 * texts, order and ownership rule from the caller's dialogue. Answers stay as typed through the
 * tests and become indexes only on success.
 */
#include "human/country_pair.hpp"

#include "human/dialogues.hpp"

namespace conquest {

namespace {

float ask(Game& game, const CountryQuestion& question) {
  ScreenServices& screen = game.screen;
  if (question.clearsMessages) screen.clearMessageLines();
  screen.setCursor(23, 1);
  screen.printText(question.text);
  game.observer.asks(question.question);
  return screen.lineInput("", 1)[0];
}

}  // namespace

std::optional<CountryPair> askCountryPair(Game& game, const CountryPairDialogue& dialogue) {
  ScreenServices& screen = game.screen;
  const WorldTable& world = game.world;
  for (;;) {
    const float first = ask(game, dialogue.first);
    if (humanOwns(world, first) != dialogue.firstMustBeOwn) {
      if (dialogue.firstRefusalClears) {
        screen.clearMessageLines();
        screen.setCursor(23, 1);
      }
      screen.printText(dialogue.firstRefusal);
      game.observer.refuses(dialogue.firstRefusal);
    } else {
      const float second = ask(game, dialogue.second);
      // With firstIsFrom false, answers 5 then 9 give from = 9 and to = 5.
      const float from = dialogue.firstIsFrom ? first : second;
      const float to = dialogue.firstIsFrom ? second : first;
      // Ownership is tested before the border, so a country failing both gets the notOwn text.
      if (!humanOwns(world, second)) {
        screen.printText(dialogue.notOwn);
        game.observer.refuses(dialogue.notOwn);
      } else if (!isNeighbour(from, to)) {
        screen.printText(dialogue.notAdjacent);
        game.observer.refuses(dialogue.notAdjacent);
      } else {
        // An owned country addresses a country; a neighbour is a whole country number.
        return CountryPair{*countryIndex(from), *countryIndex(to)};
      }
    }
    // Reached only after a refusal; without this exit, a board with no acceptable pair would loop
    // forever.
    if (!dialogue.somePairPossible(world)) return std::nullopt;
  }
}

}  // namespace conquest
