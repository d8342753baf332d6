/*
 * Checks the description of the game that a player or screen reader is given, from a hand-built
 * world with no game loop running. Each test sets owners and armies on the world table, tells the
 * follower what happens in the order a real game would (deal, turn, question, keys, exchange,
 * end), then takes a view and compares its fields and sentences. A view is a value that keeps what
 * it showed when taken, so several tests hold one from before the deal against one from after.
 * Exact wording is part of what is checked, so changing a sentence in the view means changing it
 * here too.
 */
#include "view/game_view.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "computer/hand_world.hpp"
#include "game/game.hpp"
#include "session/headless_terminal.hpp"
#include "support/hand_game.hpp"
#include "support/panel_text.hpp"
#include "view/attack_odds.hpp"
#include "view/game_view_json.hpp"
#include "world/side_names.hpp"

namespace conquest {
namespace {

using test::HandGame;
using test::hovering;
using test::panelText;
using test::rowText;

// Ownership is written to the table before the deal, so the same table is read twice: first it
// must count for nobody, then for its owners. After the deal the three counts add up to the whole
// board, 3 + 1 + 39 = 43.
TEST(GameView, TheLegendCountsTheOwnersOnTheWorldTable) {
  HandGame hand;
  test::give(hand.game->world, {1, 2, 3}, Side::human, 2);
  test::give(hand.game->world, {4}, Side::sovietBlock, 2);
  hand.game->tally.humanCountries = 40;  // a tally that lags (a move-in under way) is not read
  GameView before = hand.view();
  // The legend is indexed below, so a wrong size must stop the test here rather than read past the
  // end.
  ASSERT_EQ(before.legend.size(), 3u);
  EXPECT_FALSE(before.dealt);
  EXPECT_EQ(before.legend[0].countriesText, "0 countries");  // nothing is owned before the deal
  hand.deal();
  // The turn is what sets the `plays` flag, expected on the SOVIET BLOCK's line alone, and the two
  // "playing" sentences checked at the end.
  hand.follower.turnBegins(Side::sovietBlock);
  const GameView view = hand.view();
  const struct {
    Side side;
    std::string title;
    std::string countries;
    bool plays;
  } expected[] = {{Side::human, "YOU", "3 countries", false},
                  {Side::sovietBlock, "SOVIET BLOCK", "1 country", true},
                  {Side::commonMarket, "COMMON MARKET", "39 countries", false}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(view.legend[i].side, expected[i].side);
    EXPECT_EQ(view.legend[i].title, expected[i].title);
    EXPECT_EQ(view.legend[i].marker, namesOf(expected[i].side).marker);
    EXPECT_EQ(view.legend[i].countriesText, expected[i].countries);
    EXPECT_EQ(view.legend[i].plays, expected[i].plays);
  }
  EXPECT_EQ(view.playing, "SOVIET BLOCK playing...");
  EXPECT_EQ(view.playingHeard, "The SOVIET BLOCK is playing.");
}

// A continent has a holder only when the cards are dealt and one side owns every member. Continent
// 3 is split by giving away country 15 alone, which is enough to leave it with nobody.
TEST(GameView, ContinentsHaveNoHolderBeforeTheDealAndOneSideAfter) {
  HandGame hand;
  test::give(hand.game->world, {11, 12, 13, 14}, Side::human, 2);  // continent 2, whole
  test::give(hand.game->world, {15}, Side::sovietBlock, 2);        // continent 3, split
  const GameView before = hand.view();
  // Continent 2 already belongs wholly to the human on the table here, so this loop fails if the
  // view reads owners before the deal.
  for (const ContinentLine& continent : before.continents) {
    EXPECT_EQ(continent.holder, std::nullopt) << continent.number;
    EXPECT_TRUE(continent.words.ends_with("held by nobody yet")) << continent.words;
  }
  hand.deal();
  const GameView view = hand.view();
  const struct {
    int number;
    std::string members;
    std::optional<Side> holder;
    std::string words;
  } expected[] = {
      {1, "1-10", Side::commonMarket, "Continent 1: 1-10, bonus 6, held by COMMON MARKET \u0394"},
      {2, "11-14", Side::human, "Continent 2: 11-14, bonus 2, held by YOU *"},
      {3, "15 16 21-23 29 30", std::nullopt,
       "Continent 3: 15 16 21-23 29 30, bonus 5, held by nobody whole"},
      {4, "17-20 24-28 31", Side::commonMarket, ""},
      {5, "32 33 36-38 41-43", Side::commonMarket, ""},
      {6, "34 35 39 40", Side::commonMarket, ""},
  };
  ASSERT_EQ(view.continents.size(), 6u);
  for (const auto& e : expected) {
    // Continents are numbered from 1 but stored from 0, so continent 3 is at index 2.
    const ContinentLine& continent = view.continents[static_cast<std::size_t>(e.number - 1)];
    // Runs of three or more are joined with a hyphen, while a pair stays as two numbers: 15, 16,
    // 21, 22, 23, 29, 30 becomes "15 16 21-23 29 30".
    EXPECT_EQ(continent.membersText, e.members);
    EXPECT_EQ(continent.holder, e.holder) << e.number;
    // An empty string in the table above means the sentence is not checked for that continent; its
    // members and holder still are.
    if (!e.words.empty()) {
      EXPECT_EQ(continent.words, e.words);
    }
  }
  // A screen reader reads the markers in words, not as signs it may skip or name oddly.
  EXPECT_EQ(view.continents[0].heard,
            "Continent 1: countries 1 to 10, bonus 6, held by COMMON MARKET, triangle");
  EXPECT_EQ(view.continents[1].heard,
            "Continent 2: countries 11 to 14, bonus 2, held by YOU, star");
  EXPECT_EQ(view.continents[2].heard,
            "Continent 3: countries 15, 16, 21 to 23, 29, 30, bonus 5, held by nobody whole");
  // `before` was taken ahead of the deal and must still say "nobody yet", as opposed to "nobody
  // whole" for a continent that is split.
  EXPECT_EQ(before.continents[2].heard,
            "Continent 3: countries 15, 16, 21 to 23, 29, 30, bonus 5, held by nobody yet");
  // The board is also stored from 0: index 10 is country 11, index 14 is country 15.
  EXPECT_EQ(view.board[10].heard, "Country 11: YOU, star, 2 armies");
  EXPECT_EQ(view.board[14].heard, "Country 15: SOVIET BLOCK, diamond, 2 armies");
  EXPECT_EQ(before.board[10].heard, "Country 11: 2 armies");
}

// The odds as a screen reader reads them well: a sentence, each figure named, and without the word
// "Odds", which the region or list they are read in says.
TEST(GameView, OddsReadAsASentence) {
  // The three calls cover the three forms of the sentence: figures for whole armies, then a
  // refusal for a fraction, then one for a side above 1500 armies.
  EXPECT_EQ(describeOdds(12, 14, 9, 4).heard,
            "12 attacking 14, 9 against 4: 80.8 percent to take it; if taken, 4.79 attackers left "
            "on average; if not, 1.75 defenders left on average.");
  EXPECT_EQ(describeOdds(12, 14, 2.5f, 4).heard,
            "12 attacking 14, 2.5 against 4: the odds need whole armies.");
  EXPECT_EQ(describeOdds(12, 14, 2000, 4).heard,
            "12 attacking 14, 2000 against 4: no odds above 1500 armies.");
}

// Questions are described here without a game, so what a click types depends on the question and
// the country number alone. That is why the action menu types nothing in this table, although the
// view of a running game can offer a whole attack such as "A14\r" there.
TEST(GameView, EachQuestionSaysItsKeysAndWhatAClickTypes) {
  const struct {
    Question question;
    std::string spoken;
    std::optional<std::string> click12;
    bool ignoresLowerCase;
  } cases[] = {
      {Question::seed, "Random seed: type a number, then press Enter to start.", std::nullopt,
       false},
      {Question::speed,
       "Fast or slow game: press F for the fast game, or S for the slow one (so does any other "
       "key).",
       std::nullopt, true},
      {Question::anyKey, "Any key goes on: press Space to go on.", std::nullopt, false},
      {Question::placement,
       "Place armies: type a country, a comma and the armies, as 12,3, then press Enter to place "
       "them.",
       "12,", false},
      {Question::actionMenu,
       "Attack, pass, move or refresh: press A to attack, P to pass, M to move troops, or R to "
       "refresh the map.",
       std::nullopt, true},
      {Question::attackTarget, "Country to attack: type its number, then press Enter to choose it.",
       "12", false},
      {Question::attackSource,
       "Country to attack from: type its number, then press Enter to choose it.", "12", false},
      {Question::goAgain, "Attack again: press Y for yes, or N for no.", std::nullopt, true},
      {Question::moveInCount, "Armies to move in: type a number, then press Enter to move them.",
       std::nullopt, false},
      {Question::moveOrigin,
       "Country to move troops from: type its number, then press Enter to choose it.", "12", false},
      {Question::moveDestination,
       "Country to move troops to: type its number, then press Enter to choose it.", "12", false},
      {Question::moveCount, "Armies to move: type a number, then press Enter to move them.",
       std::nullopt, false},
  };
  for (const auto& c : cases) {
    const QuestionLine line = describeQuestion(c.question);
    EXPECT_EQ(line.spoken, c.spoken);
    // Placement is the one question whose click adds a comma, "12,", since the number of armies
    // must follow; the other country questions give just "12".
    EXPECT_EQ(clickTyping(line, 12), c.click12) << c.spoken;
    // The flag is set for the speed question too, though a small f still counts there: it chooses
    // the slow game, like any key but F.
    EXPECT_EQ(line.ignoresLowerCase, c.ignoresLowerCase) << c.spoken;
    // No country beyond the map is ever typed.
    EXPECT_EQ(clickTyping(line, 0), std::nullopt);
    // The map's numbers run from 1 to 43, so 0 and 44 are the nearest values outside it on either
    // side.
    EXPECT_EQ(clickTyping(line, 44), std::nullopt);
  }
  // The keys type what they are named for.
  const QuestionLine menu = describeQuestion(Question::actionMenu);
  // The keys keep the order in which the sentence names them, A, P, M, R, which puts R at index 3.
  ASSERT_EQ(menu.keys.size(), 4u);
  EXPECT_EQ(menu.keys[3].key, Key::character('R'));
  EXPECT_EQ(describeQuestion(Question::seed).keys[0].key,
            Key::character(static_cast<char>(keys::enter)));
}

TEST(GameView, TheBoardAsTextGivesEveryCountry) {
  HandGame hand;
  // Half an army is used on purpose: the text must keep the fraction, "2.5", and take the plural,
  // while country 14's single army reads "1 army".
  test::give(hand.game->world, {13}, Side::human, 2.5f);
  test::give(hand.game->world, {14}, Side::sovietBlock, 1);
  hand.deal();
  const GameView view = hand.view(hovering(14));
  for (int n = 1; n <= countryCount; ++n) EXPECT_EQ(hand.country(view, n).number, n);
  const CountryLine& thirteen = hand.country(view, 13);
  EXPECT_EQ(thirteen.owner, Side::human);
  EXPECT_EQ(thirteen.armiesText, "2.5");
  EXPECT_EQ(thirteen.continent, 2);
  EXPECT_EQ(thirteen.neighboursText, "11, 12, 14");
  EXPECT_EQ(thirteen.words, "Country 13: YOU *, 2.5 armies");
  EXPECT_EQ(hand.country(view, 14).words, "Country 14: SOVIET BLOCK \u25CA, 1 army");
  EXPECT_EQ(hand.country(view, 40).neighboursText, "35, 39");
  EXPECT_EQ(view.hover, 14);
  // Every neighbour lists the country back; the continents partition the board.
  int perContinent[7] = {};
  for (const CountryLine& country : view.board) {
    // Continent numbers 1 to 6 index the array directly, which is why it has seven slots and slot
    // 0 is left out of the comparison below.
    ++perContinent[country.continent];
    for (const int neighbour : country.neighbours) {
      // Borders must run both ways: 13 lists 14, so 14 has to list 13.
      const auto& back = hand.country(view, neighbour).neighbours;
      EXPECT_NE(std::find(back.begin(), back.end(), country.number), back.end());
    }
  }
  // The six sizes add up to 10 + 4 + 7 + 10 + 8 + 4 = 43, so no country is left out or counted
  // twice.
  EXPECT_EQ((std::vector<int>(perContinent + 1, perContinent + 7)),
            (std::vector<int>{10, 4, 7, 10, 8, 4}));
  // Before the deal no country has an owner.
  HandGame undealt;
  EXPECT_EQ(undealt.country(undealt.view(), 13).owner, std::nullopt);
  EXPECT_EQ(undealt.country(undealt.view(), 13).words, "Country 13: 3 armies");
}

// Follows one attack through its stages in the view: target chosen but no source, under way, ended
// but still shown, and gone at the next unrelated question. The calls to the follower must keep
// this order.
TEST(GameView, TheAttackAndTheBoardFollowTheBattle) {
  HandGame hand;
  test::give(hand.game->world, {12}, Side::human, 11);
  test::give(hand.game->world, {13}, Side::sovietBlock, 4);
  hand.deal();
  GameFollower& follower = hand.follower;
  // The target chosen is outlined while the source is asked.
  follower.asks(Question::attackTarget);
  // Backspace removes the x, not the 1, so the answer reads 1, 1x, 1, 13. Were the x dropped as it
  // was typed, the Backspace would take the 1 and leave 3.
  for (const char c : std::string("1x\b3")) follower.keyTaken(Key::character(c));
  follower.keyTaken(Key::character(static_cast<char>(keys::enter)));
  follower.asks(Question::attackSource);
  ASSERT_TRUE(hand.view().attack);
  // 0 stands for a source not chosen yet; no country has that number.
  EXPECT_EQ(hand.view().attack->from, 0);
  EXPECT_EQ(hand.view().attack->to, 13);

  follower.attackBegins(Side::human, 12, 13);
  const struct {
    float attackers, defenders;
    std::string words;
  } exchanges[] = {{11, 4, "YOU attack 13 from 12: 11 against 4"},
                   {9, 3, "YOU attack 13 from 12: 9 against 3"},
                   {2, 1, "YOU attack 13 from 12: 2 against 1"}};
  // The world table keeps 11 and 4 throughout this loop, so from the second exchange on the right
  // counts can come only from what the follower was told.
  for (const auto& e : exchanges) {
    follower.exchange(e.attackers, e.defenders);
    const GameView view = hand.view(hovering(12));
    ASSERT_TRUE(view.attack);
    EXPECT_TRUE(view.attack->underWay);
    EXPECT_EQ(view.attack->defender, Side::sovietBlock);
    EXPECT_EQ(view.attack->words, e.words);
    // The hover line and the board say the counts now, not the world table's of before.
    EXPECT_EQ(hand.country(view, 12).armies, e.attackers);
    EXPECT_EQ(hand.country(view, 13).armies, e.defenders);
  }
  follower.asks(Question::goAgain);
  EXPECT_TRUE(hand.view().attack);  // the attack's own question keeps it
  follower.attackEnds(Side::human, 12, 13, AttackEnd::brokenOff);
  // Until this write the table still holds the 11 and 4 of before the battle; the view is expected
  // to show 2 once the attack is over.
  hand.game->world.armies(12) = 2;  // as the game writes back the counts
  hand.game->world.armies(13) = 1;
  EXPECT_FALSE(hand.view().attack->underWay);
  EXPECT_EQ(hand.country(hand.view(), 12).armies, 2);
  follower.asks(Question::actionMenu);  // and the next question ends it
  EXPECT_FALSE(hand.view().attack);
}

// Covers both ways a view gets an end: a winner announced to the follower, and a stop reason
// passed in with the view's inputs.
TEST(GameView, TheEndGivesTheWinnerAndTheChartsData) {
  HandGame hand;
  hand.deal();
  // The whole world is replaced after the deal, so cycle 2 begins with every country the SOVIET
  // BLOCK's and the chart's second row must show 43 for it.
  hand.game->world = test::handWorld(3, Side::sovietBlock);
  hand.follower.cycleBegins(2);
  hand.follower.gameOver(Side::sovietBlock, 2);
  const GameView view = hand.view();
  ASSERT_TRUE(view.end);
  EXPECT_EQ(view.end->sentence, "THE SOVIET BLOCK HAS WON IN CYCLE 2");
  ASSERT_EQ(view.end->chart.size(), 2u);
  EXPECT_EQ(view.end->chart[1].soviet, 43);
  EXPECT_EQ(view.question, std::nullopt);
  const nlohmann::json json = gameViewJson(view);
  EXPECT_EQ(json["end"]["chartColumns"],
            (nlohmann::json{"Cycle", "YOU", "SOVIET BLOCK", "COMMON MARKET"}));
  // The row follows the column titles: cycle 2, 0 for YOU, 43 for the SOVIET BLOCK, 0 for the
  // COMMON MARKET.
  EXPECT_EQ(json["end"]["chart"][1], (nlohmann::json{2, 0, 43, 0}));
  EXPECT_NE(panelText(view).find("THE SOVIET BLOCK HAS WON IN CYCLE 2"), std::string::npos);
  // A run stopped short: why, as the end.
  HandGame stopped;
  stopped.deal();
  ViewInputs limited;
  limited.stopped = "The game stopped at its cycle limit";
  const GameView limit = stopped.view(limited);
  // No game over was announced in this game; the stop reason alone produces the end, with its text
  // as the sentence and no winner.
  ASSERT_TRUE(limit.end);
  EXPECT_EQ(limit.end->winner, std::nullopt);
  EXPECT_EQ(limit.end->sentence, "The game stopped at its cycle limit");
}

// A refusal has to outlive the repeated question, or the player would never see why the answer was
// turned down; the next key clears it.
TEST(GameView, RefusalsAndNotesLastUntilTheNextKey) {
  HandGame hand;
  hand.deal();
  hand.follower.asks(Question::placement);
  hand.follower.refuses("THAT IS NOT YOUR COUNTRY");
  hand.follower.asks(Question::placement);  // asked again: the refusal stands
  EXPECT_EQ(hand.view().refusal, "THAT IS NOT YOUR COUNTRY");
  hand.follower.keyTaken(Key::character('1'));
  EXPECT_EQ(hand.view().refusal, "");

  hand.follower.asks(Question::actionMenu);
  hand.follower.keyTaken(Key::character('a'));
  ViewInputs inputs;
  inputs.screenshot = "conquest-0001.png";
  inputs.resumed = true;
  const GameView view = hand.view(inputs);
  // The order is fixed as well: the note about the key first, then the picture, then the resumed
  // game.
  EXPECT_EQ(view.notes, (std::vector<std::string>{"\"a\" ignored: only capitals count",
                                                  "Picture saved: conquest-0001.png",
                                                  "The game resumed where it was left."}));
  // The panel shows every note whole, the speed question's too.
  hand.follower.asks(Question::speed);
  hand.follower.keyTaken(Key::character('f'));
  // The same inputs are used again with the screenshot name still set, so the panel must show the
  // picture's note beside the one about the small f.
  inputs.resumed = false;
  const std::string panel = panelText(hand.view(inputs));
  EXPECT_NE(panel.find("\"f\" is the slow game: only F is fast"), std::string::npos) << panel;
  EXPECT_NE(panel.find("Picture saved: conquest-0001.png"), std::string::npos) << panel;
}

}  // namespace
}  // namespace conquest
