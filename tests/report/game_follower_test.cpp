/*
 * Plays scripted games without a display and checks what a listener to the game has gathered by
 * the end, both through its own accessors and as the text of the panel drawn from it. One fixture
 * builds the game, attaches the listeners, runs the script in its constructor and flattens the
 * composed panel to a string that the tests search. The last test plays no game and feeds a
 * listener questions and keys by hand.
 */
#include "report/game_follower.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game.hpp"
#include "play/play.hpp"
#include "report/fan_out_observer.hpp"
#include "report/message_log.hpp"
#include "sdl/panel_content.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"
#include "view/game_view.hpp"

namespace conquest {
namespace {

// A whole game played headless with the panel's observers listening.
struct FollowedGame {
  // The follower is built from a game, and the game wants its observer at construction, so the
  // game gets the still empty fan-out. Both listeners join before runGame, or they would miss the
  // events of the run.
  explicit FollowedGame(const std::string& script) : terminal(keysOf(script)) {
    game = std::make_unique<Game>(terminal, &observers);
    follower = std::make_unique<GameFollower>(*game);
    observers.add(log);
    observers.add(*follower);
    outcome = runGame(*game, 200);
    game->screen.endMessageEntries();  // as the runners do: the messages still shown end the log
  }
  // Static because it runs while the first member is being initialised. A failed load is recorded
  // with EXPECT, as ASSERT cannot be used in a function that returns a value, and the keys are
  // returned regardless.
  static std::vector<Key> keysOf(const std::string& path) {
    std::vector<Key> keys;
    std::string error;
    EXPECT_TRUE(loadKeyScript(path, keys, error)) << error;
    return keys;
  }
  std::string panelText(int columns, int rows, std::optional<int> hover = std::nullopt) const {
    ViewInputs inputs;
    inputs.hover = hover;
    const PanelPage page =
        composePanel(describeGame(*follower, log, inputs), PanelView{columns, rows, 0});
    std::string text;
    for (const PanelRow& row : page.rows) {
      // A marker span becomes "@" whatever it draws, so expected texts can hold it, as in "COMMON
      // MARKET @ 43".
      for (const PanelSpan& span : row.spans) text += span.marker ? "@" : span.text;
      text += "\n";
    }
    return text;
  }

  // Members are destroyed in reverse order: the follower goes before its game, and the game before
  // the observers and terminal it was given.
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
  // With humanOut() above, this shows that the human held countries at the first count and lost
  // them during play.
  EXPECT_GT(follower.history().front().human, 0);

  // In 39 columns the closing message must wrap: it has 35 characters up to its second THE and 41
  // with WORLD, which therefore starts an indented row.
  const std::string panel = played.panelText(39, 34, 12);
  SCOPED_TRACE(panel);
  EXPECT_NE(panel.find("THE COMMON MARKET HAS WON"), std::string::npos);
  EXPECT_NE(panel.find(std::to_string(follower.cycle()) + " cycles played."), std::string::npos);
  EXPECT_NE(panel.find("COMMON MARKET @ 43"), std::string::npos);
  EXPECT_NE(panel.find("12  @ COMMON MARKET  "), std::string::npos);  // the hover line
  EXPECT_NE(panel.find("N new game  W watch this game  Q leave"), std::string::npos);
  // The newest message stands last in the log, just above the panel's bottom rows.
  EXPECT_NE(panel.find("THE COMMON MARKET HAS CONQUERED THE\n WORLD\n---"), std::string::npos);
}

TEST(GameFollower, AGameUnderWayShowsTheLegendTheContinentsAndTheQuestion) {
  const FollowedGame played(std::string(CONQUEST_TEST_DATA) + "/opening.keys");
  const std::string panel = played.panelText(39, 34);
  SCOPED_TRACE(panel);
  EXPECT_EQ(played.follower->winner(), std::nullopt);
  // The blanks are part of the check: names are padded to 14 characters before the marker, and
  // country lists to 18 before the bonus.
  for (const char* expected :
       {"YOU           @ ", "SOVIET BLOCK  @ ", "COMMON MARKET @ ", "1-10              +6    ",
        "15 16 21-23 29 30 +5    ", "34 35 39 40       +2    "}) {
    EXPECT_NE(panel.find(expected), std::string::npos) << expected;
  }
  // The counts are the owners'.
  EXPECT_NE(
      panel.find("YOU           @ " + std::to_string(played.follower->countriesOf(Side::human))),
      std::string::npos);
  // The script may end with no question pending; the panel's wording is compared only when there
  // is one.
  if (const std::optional<Question> question = played.follower->question()) {
    EXPECT_NE(panel.find(describeQuestion(*question).words), std::string::npos);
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
    // The question must come first, since it decides what a key means: "f" gets its own note at
    // the speed question, and "x" at a placement gets none.
    follower.asks(c.question);
    follower.keyTaken(Key::character(c.key));
    EXPECT_EQ(follower.note(), c.note) << c.key;
    follower.keyTaken(Key::character('1'));  // the next key clears it
    EXPECT_EQ(follower.note(), "");
  }
}

}  // namespace
}  // namespace conquest
