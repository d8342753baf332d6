#include "report/game_follower.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game.hpp"
#include "play/play.hpp"
#include "report/fan_out_observer.hpp"
#include "report/message_log.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"
#include "view/panel_content.hpp"

namespace conquest {
namespace {

// A whole game played headless with the panel's observers listening.
struct FollowedGame {
  explicit FollowedGame(const std::string& script) : terminal(keysOf(script)) {
    game = std::make_unique<Game>(terminal, &observers);
    follower = std::make_unique<GameFollower>(*game);
    observers.add(log);
    observers.add(*follower);
    outcome = runGame(*game, 200);
    game->screen.endMessageEntries();  // as the runners do: the messages still shown end the log
  }
  static std::vector<Key> keysOf(const std::string& path) {
    std::vector<Key> keys;
    std::string error;
    EXPECT_TRUE(loadKeyScript(path, keys, error)) << error;
    return keys;
  }
  std::string panelText(int columns, int rows, std::optional<int> hover = std::nullopt) const {
    const PanelPage page = composePanel(*follower, log.lines(), PanelView{columns, rows, 0, hover});
    std::string text;
    for (const PanelRow& row : page.rows) {
      for (const PanelSpan& span : row.spans) text += span.marker ? "@" : span.text;
      text += "\n";
    }
    return text;
  }

  HeadlessTerminal terminal;
  FanOutObserver observers;
  MessageLog log;
  std::unique_ptr<Game> game;
  std::unique_ptr<GameFollower> follower;
  Outcome outcome;
};

TEST(GameFollower, FollowsAWholeGameToItsSummary) {
  const FollowedGame played(std::string(CONQUEST_TEST_DATA) + "/seed0_market_wins.keys");
  ASSERT_EQ(played.outcome.ending, Ending::victory);
  const GameFollower& follower = *played.follower;
  EXPECT_EQ(follower.winner(), Side::commonMarket);
  EXPECT_TRUE(follower.humanOut());
  EXPECT_EQ(follower.cycle(), played.game->cyclesBegun);
  EXPECT_EQ(follower.question(), std::nullopt);
  // One count a cycle, every country counted once, the last with all 43 for the winner.
  ASSERT_EQ(static_cast<int>(follower.history().size()), played.game->cyclesBegun);
  for (std::size_t i = 0; i < follower.history().size(); ++i) {
    const CycleCounts& c = follower.history()[i];
    EXPECT_EQ(c.cycle, static_cast<int>(i) + 1);
    EXPECT_EQ(c.human + c.soviet + c.market, 43);
  }
  EXPECT_EQ(follower.history().back().market, 43);
  EXPECT_GT(follower.history().front().human, 0);

  const std::string panel = played.panelText(39, 34, 12);
  SCOPED_TRACE(panel);
  EXPECT_NE(panel.find("THE COMMON MARKET HAS WON"), std::string::npos);
  EXPECT_NE(panel.find(std::to_string(follower.cycle()) + " cycles played."), std::string::npos);
  EXPECT_NE(panel.find("COMMON MARKET @ 43"), std::string::npos);
  EXPECT_NE(panel.find("12  @ COMMON MARKET  "), std::string::npos);  // the hover line
  EXPECT_NE(panel.find("any key or closing the window ends"), std::string::npos);
  // The newest message stands last in the log, just above the panel's bottom rows.
  EXPECT_NE(panel.find("THE COMMON MARKET HAS CONQUERED THE\n WORLD\n---"), std::string::npos);
}

TEST(GameFollower, AGameUnderWayShowsTheLegendTheContinentsAndTheQuestion) {
  const FollowedGame played(std::string(CONQUEST_TEST_DATA) + "/opening.keys");
  const std::string panel = played.panelText(39, 34);
  SCOPED_TRACE(panel);
  EXPECT_EQ(played.follower->winner(), std::nullopt);
  for (const char* expected :
       {"YOU           @ ", "SOVIET BLOCK  @ ", "COMMON MARKET @ ", "1-10                   +6  ",
        "15 16 21-23 29 30      +5  ", "34 35 39 40            +2  "}) {
    EXPECT_NE(panel.find(expected), std::string::npos) << expected;
  }
  // The counts are the tally's.
  EXPECT_NE(panel.find("YOU           @ " +
                       std::to_string(static_cast<int>(played.game->tally.humanCountries))),
            std::string::npos);
  if (const std::optional<Question> question = played.follower->question()) {
    std::string hints;
    for (const PanelSpan& span : keyHints(*question)) hints += span.text;
    EXPECT_NE(panel.find(hints), std::string::npos);
  }
}

TEST(GameFollower, SaysWhenALowerCaseLetterWasIgnored) {
  HeadlessTerminal terminal({});
  const auto game = std::make_unique<Game>(terminal);
  GameFollower follower(*game);
  const struct {
    Question question;
    char key;
    std::string note;
  } cases[] = {
      {Question::actionMenu, 'a', "\"a\" ignored: only capitals count"},
      {Question::goAgain, 'y', "\"y\" ignored: only capitals count"},
      {Question::speed, 'f', "\"f\" is the slow game: only F is fast"},
      {Question::actionMenu, 'A', ""},
      {Question::placement, 'x', ""},
      {Question::speed, 's', ""},
  };
  for (const auto& c : cases) {
    follower.asks(c.question);
    follower.keyTaken(Key::character(c.key));
    EXPECT_EQ(follower.note(), c.note) << c.key;
    follower.keyTaken(Key::character('1'));  // the next key clears it
    EXPECT_EQ(follower.note(), "");
  }
}

TEST(GameFollower, ClicksTypeTheCountryWhereACountryIsAsked) {
  const struct {
    Question question;
    int country;
    std::optional<std::string> typed;
  } cases[] = {
      {Question::placement, 12, "12,"},        {Question::attackTarget, 12, "12"},
      {Question::attackSource, 7, "7"},        {Question::moveOrigin, 43, "43"},
      {Question::moveDestination, 1, "1"},     {Question::actionMenu, 12, std::nullopt},
      {Question::goAgain, 12, std::nullopt},   {Question::moveCount, 12, std::nullopt},
      {Question::seed, 12, std::nullopt},      {Question::placement, 0, std::nullopt},
      {Question::placement, 44, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(clickTyping(c.question, c.country), c.typed);
}

TEST(PanelContent, KeyHintsTypeTheirKeysWhereTheyStand) {
  PanelPage page;
  page.rows.push_back(PanelRow{keyHints(Question::actionMenu)});  // "A attack  P pass  M move ..."
  EXPECT_EQ(keyAt(page, 0, 0), Key::character('A'));
  EXPECT_EQ(keyAt(page, 0, 1), std::nullopt);
  EXPECT_EQ(keyAt(page, 0, 10), Key::character('P'));
  EXPECT_EQ(keyAt(page, 0, 18), Key::character('M'));
  EXPECT_EQ(keyAt(page, 0, 26), Key::character('R'));
  EXPECT_EQ(keyAt(page, 0, 200), std::nullopt);
  EXPECT_EQ(keyAt(page, 1, 0), std::nullopt);
  EXPECT_EQ(keyAt(page, -1, 0), std::nullopt);
  page.rows[0] = PanelRow{keyHints(Question::attackTarget)};  // "country to attack, then Enter"
  EXPECT_EQ(keyAt(page, 0, 26), Key::character(static_cast<char>(keys::enter)));
  EXPECT_EQ(numberText(16), "16");
  EXPECT_EQ(numberText(2.5f), "2.5");
  EXPECT_EQ(numberText(-3), "-3");
}

}  // namespace
}  // namespace conquest
