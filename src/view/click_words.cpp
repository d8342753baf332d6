/*
 * Puts into one sentence what a click on a country would do at the question now asked. clickWords
 * first settles the cases where a click types nothing, hands the action menu to atTheMenu, and
 * otherwise quotes the typed text and judges it by who owns the country and what borders it. The
 * typed text comes from view.clicks, so addClicks must have run on the same view before.
 */
#include "view/click_words.hpp"

#include <string>
#include <vector>

#include "view/attack_odds.hpp"

namespace conquest {

namespace {

// The range is tested before the board is indexed, so a 0 or a number above 43 is simply not the
// player's.
bool yours(const GameView& view, int country) {
  return country >= 1 && country <= countryCount &&
         view.board[static_cast<std::size_t>(country - 1)].owner == Side::human;
}

// The neighbours of `country` that are (or are not) the player's, as "11, 13 or 14".
std::string neighboursWords(const GameView& view, int country, bool ofYours) {
  // The board is indexed here without a range test: `country` must already be 1 to 43, as
  // clickWords makes sure.
  std::vector<int> listed;
  for (const int next : view.board[static_cast<std::size_t>(country - 1)].neighbours) {
    if (yours(view, next) == ofYours) listed.push_back(next);
  }
  std::string words;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    // With three listed, i = 1 adds ", " and i = 2 adds " or "; with two, the one separator is "
    // or ".
    if (i > 0) words += i + 1 == listed.size() ? " or " : ", ";
    words += std::to_string(listed[i]);
  }
  return words;
}

std::string atTheMenu(const GameView& view, int country, const std::string& typed) {
  const std::string number = std::to_string(country);
  // At the menu addClicks fills the text just for a country that bestAttackOn finds an attack on,
  // so text here means an enemy beside the player, and no text on a country not the player's means
  // none of theirs borders it.
  if (!typed.empty()) {
    return "A click attacks " + number + ": it types A, " + number +
           " and Enter, and the game asks which of your countries beside it attacks.";
  }
  if (!yours(view, country)) {
    return "A click types nothing: none of your countries borders " + number + ".";
  }
  const std::string enemies = neighboursWords(view, country, false);
  if (enemies.empty()) {
    return "A click on your own country types nothing at the menu, and " + number +
           " borders no enemy to attack (M moves troops, and ends your turn).";
  }
  return "A click on your own country types nothing at the menu: to attack from " + number +
         ", click an enemy beside it (" + enemies + ").";
}

}  // namespace

std::string clickWords(const GameView& view, int country, bool keysWaiting) {
  if (!view.question || !view.dealt || country < 1 || country > countryCount) return {};
  const QuestionLine& question = *view.question;
  const std::string& typed = view.clicks[static_cast<std::size_t>(country - 1)];
  // This must come before the tests of `typed`: addClicks leaves every click empty while keys
  // wait, which would otherwise read as an answer already begun or as no attack possible.
  if (keysWaiting) return "A click types nothing until the keys already typed are taken.";
  if (question.question == Question::actionMenu) return atTheMenu(view, country, typed);
  if (!question.clickTypesCountry) return "A click on a country types nothing at this question.";
  if (typed.empty()) {
    return "A click types nothing once the answer is begun (Backspace takes a key back).";
  }
  const std::string number = std::to_string(country);
  std::string words = "A click types \"" + typed + "\"";
  const std::string refused = ", but " + number + " is not yours: the game will refuse it.";
  switch (question.question) {
    case Question::placement:
    case Question::moveOrigin:
    case Question::moveDestination:
      return words + (yours(view, country) ? "." : refused);
    case Question::attackTarget:
      if (yours(view, country)) return words + ", but it is yours: the game will refuse it.";
      if (neighboursWords(view, country, true).empty()) {
        return words +
               ", but none of your countries borders it: the game will refuse every "
               "country to attack from.";
      }
      return words + ".";
    case Question::attackSource: {
      if (!yours(view, country)) return words + refused;
      // With no attack in the view the target is 0 and the border test is skipped, leaving the
      // plain sentence.
      const int target = view.attack ? view.attack->to : 0;
      if (target != 0 && !borders(country, target)) {
        return words + ", but " + number + " does not border " + std::to_string(target) +
               ": the game will refuse it.";
      }
      return words + ".";
    }
    default:
      return words + ".";
  }
}

}  // namespace conquest
