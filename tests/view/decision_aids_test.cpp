#include "view/decision_aids.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "computer/hand_world.hpp"
#include "game/game.hpp"
#include "sdl/panel_content.hpp"
#include "sdl/panel_rows.hpp"
#include "session/headless_terminal.hpp"
#include "view/game_view.hpp"
#include "view/game_view_json.hpp"

namespace conquest {
namespace {

// Country 12 borders 10, 11, 13 and 14; 13 borders 11, 12 and 14; 14 borders 12, 13 and 43.
// The human holds 12 (9 armies) and 13 (2); every other country is the Common Market's, 14 with 4.
struct AttackGame {
  AttackGame() : game(std::make_unique<Game>(terminal)), follower(*game) {
    game->world = test::handWorld(3, Side::commonMarket);
    test::give(game->world, {12}, Side::human, 9);
    test::give(game->world, {13}, Side::human, 2);
    test::give(game->world, {14}, Side::commonMarket, 4);
    follower.cycleBegins(1);
  }
  void type(const std::string& keys) {
    for (const char c : keys) follower.keyTaken(Key::character(c));
  }
  GameView view(std::optional<int> hover = std::nullopt, bool keysWaiting = false) const {
    ViewInputs inputs;
    inputs.hover = hover;
    inputs.keysWaiting = keysWaiting;
    return describeGame(follower, log, inputs);
  }

  HeadlessTerminal terminal{{}};
  std::unique_ptr<Game> game;
  GameFollower follower;
  MessageLog log;
};

std::string oddsWords(const GameView& view) {
  return view.odds ? view.odds->words : "(none)";
}

TEST(DecisionAids, TheOddsOfTheAttackInViewAtEachQuestion) {
  // 9 against 4 takes the country 80.84 % of the time, keeping 4.79 armies; 1.75 hold if not.
  const std::string nineOnFour =
      "Odds 12 on 14, 9 against 4: takes it 80.8 %, keeps 4.79 if it does, 1.75 hold if not";
  AttackGame hand;
  hand.follower.asks(Question::attackTarget);
  EXPECT_EQ(oddsWords(hand.view(14)), nineOnFour);  // the best source of the two
  EXPECT_EQ(oddsWords(hand.view(12)), "(none)");    // the player's own country
  EXPECT_EQ(oddsWords(hand.view(1)), "(none)");     // no country of the player's beside it
  EXPECT_EQ(hand.view().pointedOdds[13], nineOnFour);
  EXPECT_EQ(hand.view().pointedOdds[0], "");

  hand.type("14\r");
  hand.follower.asks(Question::attackSource);
  EXPECT_EQ(oddsWords(hand.view()), "(none)");  // no source typed yet
  EXPECT_EQ(oddsWords(hand.view(12)), nineOnFour);
  hand.type("13");
  EXPECT_EQ(oddsWords(hand.view()),
            "Odds 13 on 14, 2 against 4: takes it 10.0 %, keeps 1.30 if it does, 2.96 hold if not");
  EXPECT_EQ(oddsWords(hand.view(12)), nineOnFour);  // the pointer before the typed source
  EXPECT_EQ(oddsWords(hand.view(11)), oddsWords(hand.view()));  // not a source: the typed one

  hand.follower.attackBegins(Side::human, 12, 14);
  hand.follower.exchange(1, 1);
  hand.follower.asks(Question::goAgain);
  const GameView lastPair = hand.view();
  // One pair: the defender loses it with chance 15/36.
  EXPECT_EQ(oddsWords(lastPair),
            "Odds 12 on 14, 1 against 1: takes it 41.7 %, keeps 1.00 if it does, 1.00 hold if not");
  ASSERT_EQ(lastPair.hints.size(), 1u);
  EXPECT_EQ(lastPair.hints[0],
            "Another exchange can lose 12: its 1 army falls 58.3 % of the time, which gives 12 to "
            "COMMON MARKET and ends your turn. N keeps it.");
  EXPECT_NE(gameViewJson(lastPair).dump().find("41.7 %"), std::string::npos);

  hand.follower.exchange(2.5f, 1);
  EXPECT_EQ(oddsWords(hand.view()), "Odds 12 on 14, 2.5 against 1: odds need whole armies");
  EXPECT_TRUE(hand.view().hints.empty());
}

TEST(DecisionAids, GoAgainWarnsWheneverTheNextExchangeCanTakeEveryAttacker) {
  struct Case {
    float attackers, defenders;
    const char* risk;  // the hint's words after "Another exchange can lose 12: "; "" for none
  };
  const Case cases[] = {
      {1, 4, "its 1 army falls 58.3 % of the time"},  // 3 % to win, and 58 % to lose it now
      {4, 4, "all 4 of its armies fall 11.6 % of the time"},
      {3, 9, "all 3 of its armies fall 19.8 % of the time"},
      {30, 40, "all 30 of its armies fall under 0.1 % of the time"},
      {5, 4, ""},     // the larger side cannot fall in one exchange
      {2.5f, 3, ""},  // a fraction is never lost
  };
  for (const Case& c : cases) {
    AttackGame hand;
    hand.follower.attackBegins(Side::human, 12, 14);
    hand.follower.exchange(c.attackers, c.defenders);
    hand.follower.asks(Question::goAgain);
    const GameView view = hand.view();
    const std::string risk = c.risk;
    if (risk.empty()) {
      EXPECT_TRUE(view.hints.empty()) << c.attackers << " against " << c.defenders;
      continue;
    }
    ASSERT_EQ(view.hints.size(), 1u) << c.attackers << " against " << c.defenders;
    EXPECT_EQ(view.hints[0],
              "Another exchange can lose 12: " + risk +
                  ", which gives 12 to COMMON MARKET and ends your turn. N keeps it.");
  }
}

// At ATTACK WHO in the window's panel: each attack in one row, no figure cut from its "%", and
// the continents still in view above them.
TEST(DecisionAids, TheAttacksFitOneRowEachBesideTheContinents) {
  AttackGame hand;
  hand.follower.asks(Question::attackTarget);
  const GameView view = hand.view(14);
  const PanelPage page = composePanel(view, PanelView{39, 34, 0});
  std::vector<std::string> rows;
  for (const PanelRow& row : page.rows) {
    std::string text;
    for (const PanelSpan& span : row.spans) text += span.marker ? "@" : span.text;
    rows.push_back(text);
  }
  const auto has = [&](const std::string& text) {
    return std::find(rows.begin(), rows.end(), text) != rows.end();
  };
  SCOPED_TRACE(::testing::PrintToString(rows));
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                          [](const std::string& r) { return r.starts_with("CONTINENT"); }));
  for (const OddsLine& attack : view.attacks) {
    EXPECT_LE(attack.brief.size(), 39u);
    EXPECT_TRUE(has(attack.brief)) << attack.brief;
  }
  EXPECT_EQ(view.attacks.back().brief, "14 from 12, 9 against 4: 80.8 %");
  for (const std::string& row : rows) EXPECT_FALSE(row.starts_with(" %")) << row;
  // The full odds of the country pointed at wrap, and keep each figure with its "%".
  std::vector<PanelRow> wrapped;
  // 41 columns would end the first row at "80.8", its "%" on the next.
  addWrapped(wrapped, "Odds 12 on 14, 9 against 4: takes it 80.8 %, keeps", 41);
  ASSERT_EQ(wrapped.size(), 2u);
  EXPECT_EQ(wrapped[0].spans[0].text, "Odds 12 on 14, 9 against 4: takes it");
  EXPECT_EQ(wrapped[1].spans[0].text, " 80.8 %, keeps");
}

TEST(DecisionAids, TheAttacksListedAtTheChoiceOfATarget) {
  AttackGame hand;
  hand.follower.asks(Question::attackTarget);
  const GameView view = hand.view();
  // 10, 11 and 14 border the player's countries, 11 from both: each once, from its best source.
  ASSERT_EQ(view.attacks.size(), 3u);
  for (const OddsLine& attack : view.attacks) EXPECT_EQ(attack.from, 12) << attack.words;
  EXPECT_EQ(view.attacks[2].to, 14);  // 4 defenders, the least likely
  ASSERT_EQ(view.hints.size(), 2u);
  EXPECT_NE(view.hints[0].find("No way back to the menu but an attack"), std::string::npos);
}

TEST(DecisionAids, AClickTypesOntoAnEmptyAnswerOnly) {
  AttackGame hand;
  hand.follower.asks(Question::placement);
  EXPECT_EQ(hand.view().clicks[6], "7,");
  EXPECT_EQ(hand.view(std::nullopt, true).clicks[6], "");  // the first click's keys still wait
  hand.type("7");
  EXPECT_EQ(hand.view().clicks[6], "");
  EXPECT_FALSE(hand.view().question->answerEmpty);
  hand.type("\b");
  EXPECT_EQ(hand.view().clicks[6], "7,");
  hand.type("12,\x1b");  // Escape takes the whole line back
  EXPECT_EQ(hand.view().clicks[6], "7,");

  // At the menu a country the player can attack starts the attack on it; no other country types.
  hand.follower.asks(Question::actionMenu);
  const GameView menu = hand.view();
  EXPECT_EQ(menu.clicks[13], "A14\r");
  EXPECT_EQ(menu.clicks[11], "");  // the player's own
  EXPECT_EQ(menu.clicks[0], "");   // not beside any of the player's
  hand.follower.asks(Question::goAgain);
  EXPECT_EQ(hand.view().clicks[13], "");
}

TEST(DecisionAids, HintsOfTheHardRules) {
  AttackGame hand;
  for (const Question question : {Question::moveCount, Question::moveInCount}) {
    hand.follower.asks(question);
    ASSERT_EQ(hand.view().hints.size(), 1u);
    EXPECT_EQ(hand.view().hints[0],
              "Letters and words read as 0. One army must stay in the country moved from.");
  }
  // The menu: what a click does, and the odds of the best attack on an enemy pointed at.
  hand.follower.asks(Question::actionMenu);
  ASSERT_EQ(hand.view().hints.size(), 1u);
  EXPECT_EQ(hand.view().hints[0],
            "A click on an enemy country beside yours attacks it; on your own, nothing (M moves "
            "troops, and ends your turn).");
  EXPECT_EQ(oddsWords(hand.view(14)),
            "Odds 12 on 14, 9 against 4: takes it 80.8 %, keeps 4.79 if it does, 1.75 hold if not");
  EXPECT_EQ(hand.view().pointedOdds[13], oddsWords(hand.view(14)));
  EXPECT_EQ(oddsWords(hand.view(12)), "(none)");  // the player's own
  EXPECT_EQ(oddsWords(hand.view(1)), "(none)");   // not beside any of the player's

  // Holding the whole world, the player is told the victory waits for the end of the cycle.
  for (int country = 1; country <= countryCount; ++country) {
    hand.game->world.owner(country) = code(Side::human);
  }
  for (const Question question : {Question::actionMenu, Question::moveOrigin}) {
    hand.follower.asks(question);
    ASSERT_EQ(hand.view().hints.size(), 1u);
    EXPECT_EQ(hand.view().hints[0],
              "You hold all 43 countries: the victory is declared when this cycle ends, after the "
              "SOVIET BLOCK's and the COMMON MARKET's turns. P ends your turn.");
  }

  hand.log.attackEnds(Side::human, 12, 14, AttackEnd::lost);
  ASSERT_FALSE(hand.log.lines().empty());
  EXPECT_EQ(hand.log.lines().back().text,
            "YOU lose the attack from 12 on 14, and 12 with it; the turn ends, the war goes on");
}

TEST(DecisionAids, TheWordsOfAKeyTypeItInThePanel) {
  AttackGame hand;
  hand.follower.asks(Question::actionMenu);
  const PanelPage page = composePanel(hand.view(), PanelView{39, 34, 0});
  bool found = false;
  for (std::size_t r = 0; r < page.rows.size() && !found; ++r) {
    std::string text;
    for (const PanelSpan& span : page.rows[r].spans) text += span.marker ? "@" : span.text;
    const std::size_t pass = text.find("P pass");
    if (pass == std::string::npos) continue;
    found = true;
    const std::optional<Key> key = keyAt(page, static_cast<int>(r), static_cast<int>(pass + 3));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->code, 'P');
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace conquest
