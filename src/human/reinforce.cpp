#include <cmath>
#include <string_view>

#include "human/dialogues.hpp"
#include "human/human_turn.hpp"
#include "rules/reinforcement.hpp"
#include "screen/number_text.hpp"

namespace conquest {

namespace {

// Both refusals are padded so that either one overwrites the other completely on row 24.
constexpr std::string_view notYourCountry =
    "THAT IS NOT YOUR COUNTRY                               ";
constexpr std::string_view tooManyArmies =
    "YOU DON'T HAVE THAT MANY ARMIES TO DISPERSE             ";
static_assert(notYourCountry.size() == 55 && tooManyArmies.size() == 56);

constexpr std::string_view withoutPadding(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void showPool(Game& game) {
  // Both message rows blanked and the pool on row 23; the question that follows places the cursor.
  const NumberText pool = formatNumber(game.reinforcementPool);
  game.screen.printMessageLines(1, {"YOU HAVE ", pool.view(), " TROOPS TO ADD"}, {});
}

}  // namespace

void humanReinforce(Game& game) {
  ScreenServices& screen = game.screen;
  game.reinforcementPool = reinforcementAllowance(game.world, game.tally, Side::human);
  showPool(game);
  for (;;) {
    screen.setCursor(23, 30);
    game.observer.asks(Question::placement);
    const auto entry = screen.lineInput("ENTER COUNTRY,NUMBER OF ARMIES TO ADD ", 2);
    const float number = entry[0];
    const float count = entry[1];  // used as typed: fractions and negative counts are placed

    // The ownership test comes first; a refusal leaves both rows as they are.
    if (!humanOwns(game.world, number)) {
      screen.setCursor(24, 1);
      screen.printText(notYourCountry);
      game.observer.refuses(withoutPadding(notYourCountry));
      continue;
    }
    const int country = *countryIndex(number);
    float& armies = game.world.armies(country);
    const float placed = armies + count;
    const float pool = game.reinforcementPool - count;
    // A placement that would make the country's armies or the pool infinite is refused like one
    // beyond the pool: an infinite pool could never be spent and the turn could never end.
    if (game.reinforcementPool < count || !std::isfinite(placed) || !std::isfinite(pool)) {
      screen.setCursor(24, 1);
      screen.printText(tooManyArmies);
      game.observer.refuses(withoutPadding(tooManyArmies));
      continue;
    }
    armies = placed;
    game.reinforcementPool = pool;
    game.observer.placed(Side::human, country, count);
    if (game.reinforcementPool == 0) break;
    showPool(game);
  }
  // The map shows the armies of the start of the turn until the whole pool is placed.
  drawBoard(game);
}

}  // namespace conquest
