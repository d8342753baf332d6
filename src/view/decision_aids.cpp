#include "view/decision_aids.hpp"

#include <algorithm>
#include <cmath>

#include "game/game.hpp"
#include "odds/exchange_loss.hpp"
#include "screen/number_text.hpp"
#include "view/click_words.hpp"
#include "world/side_names.hpp"

namespace conquest {

namespace {

bool owns(const GameView& view, int country, Side side) {
  return country >= 1 && country <= countryCount &&
         view.board[static_cast<std::size_t>(country - 1)].owner == side;
}

// The whole country number a typed answer names, as the game reads it; none for another number.
std::optional<int> typedCountry(const std::string& typed) {
  const float number = std::round(readNumbers(typed, 1)[0]);
  if (!(number >= 1 && number <= countryCount)) return std::nullopt;
  return static_cast<int>(number);
}

// The odds shown while the pointer is on `country`: at the choice of a target, the best attack on
// a country of another side; at the choice of the source, the attack from a country of the
// player's beside the target.
std::optional<OddsLine> pointedOdds(const GameView& view, const WorldTable& world, int country) {
  const Question question = view.question->question;
  // At the menu a click on such a country starts the attack on it (addClicks): the same odds.
  if ((question == Question::attackTarget || question == Question::actionMenu) &&
      !owns(view, country, Side::human)) {
    return bestAttackOn(world, country);
  }
  if (question == Question::attackSource && view.attack && owns(view, country, Side::human) &&
      borders(country, view.attack->to)) {
    return describeOdds(country, view.attack->to, world.armies(country),
                        world.armies(view.attack->to));
  }
  return std::nullopt;
}

// The odds of the attack the question is about without the pointer: the one under way at
// "GO AGAIN", or the source typed so far against the chosen target.
std::optional<OddsLine> oddsInView(const GameView& view, const GameFollower& follower) {
  if (view.question->question == Question::goAgain && view.attack && view.attack->from != 0) {
    return describeOdds(view.attack->from, view.attack->to, view.attack->attackers,
                        view.attack->defenders);
  }
  if (view.question->question == Question::attackSource) {
    if (const std::optional<int> typed = typedCountry(follower.typed())) {
      return pointedOdds(view, follower.game().world, *typed);
    }
  }
  return std::nullopt;
}

// At "GO AGAIN": what the next exchange can cost when it can take every attacker, that is when
// the attackers are whole and no more than the defenders; nothing when it cannot.
std::string riskWords(const AttackLine& attack) {
  const double chance = exchangeLossChance(attack.attackers, attack.defenders);
  if (!(chance > 0) || attack.from == 0) return {};
  const std::string from = std::to_string(attack.from);
  std::string words = "Another exchange can lose " + from + ": ";
  words += attack.attackers == 1 ? std::string("its 1 army falls ")
                                 : "all " + numberText(attack.attackers) + " of its armies fall ";
  words += percentText(chance) + " of the time, which gives " + from;
  if (attack.defender) words.append(" to ").append(namesOf(*attack.defender).title);
  words += " and ends your turn. N keeps it.";
  return words;
}

void addHints(GameView& view) {
  std::vector<std::string>& hints = view.hints;
  // The victory is tested only as a cycle begins: the turns still due in this one come first.
  const bool wholeWorld = std::all_of(view.board.begin(), view.board.end(),
                                      [](const CountryLine& c) { return c.owner == Side::human; });
  if (wholeWorld) {
    hints.push_back(
        "You hold all 43 countries: the victory is declared when this cycle ends, after the "
        "SOVIET BLOCK's and the COMMON MARKET's turns. P ends your turn.");
  }
  switch (view.question->question) {
    case Question::actionMenu:
      if (!wholeWorld) {
        hints.push_back(
            "A click on an enemy country beside yours attacks it; on your own, nothing (M moves "
            "troops, and ends your turn).");
      }
      break;
    case Question::moveInCount:
    case Question::moveCount:
      hints.push_back("Letters and words read as 0. One army must stay in the country moved from.");
      break;
    case Question::attackTarget:
      hints.push_back(
          "No way back to the menu but an attack: choose a target, then one of your countries "
          "beside it.");
      hints.push_back(view.attacks.empty() ? std::string("None of your countries borders another "
                                                         "side's.")
                                           : std::string("Your attacks, the likeliest first:"));
      break;
    case Question::goAgain:
      if (view.attack) {
        if (std::string risk = riskWords(*view.attack); !risk.empty()) hints.push_back(risk);
      }
      break;
    default:
      break;
  }
}

void addClicks(GameView& view, const GameFollower& follower, const ViewInputs& inputs) {
  QuestionLine& question = *view.question;
  question.answerEmpty = follower.typed().empty() && !inputs.keysWaiting;
  if (!view.dealt || inputs.keysWaiting) return;
  for (int country = 1; country <= countryCount; ++country) {
    std::string& click = view.clicks[static_cast<std::size_t>(country - 1)];
    if (question.answerEmpty) click = clickTyping(question, country).value_or("");
    // At the menu, a country the player can attack: the attack on it, to be asked its source.
    if (question.question == Question::actionMenu && !owns(view, country, Side::human) &&
        bestAttackOn(follower.game().world, country)) {
      click.assign(1, 'A');
      click += std::to_string(country);
      click += static_cast<char>(keys::enter);
    }
  }
}

}  // namespace

void addDecisionAids(GameView& view, const GameFollower& follower, const ViewInputs& inputs) {
  if (!view.question || !view.dealt) return;
  if (view.question->question == Question::attackTarget) {
    view.attacks = possibleAttacks(follower.game().world);
  }
  for (int country = 1; country <= countryCount; ++country) {
    if (std::optional<OddsLine> odds = pointedOdds(view, follower.game().world, country)) {
      view.pointedOdds[static_cast<std::size_t>(country - 1)] = odds->words;
    }
  }
  view.odds = view.hover ? pointedOdds(view, follower.game().world, *view.hover) : std::nullopt;
  if (!view.odds) view.odds = oddsInView(view, follower);
  addHints(view);
  addClicks(view, follower, inputs);
  if (view.hover) view.hoverClick = clickWords(view, *view.hover, inputs.keysWaiting);
}

}  // namespace conquest
