#include "midend/statistics_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/composed_game.hpp"
#include "midend/description_json.hpp"
#include "midend/mid_end.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"
#include "support/won_game.hpp"

// The statistics of the player's games on request, as the mid-end describes them for both front
// ends: shown at a game's start and end, hidden between, and the key or the button flips what is
// shown at any moment.
namespace conquest {
namespace {

struct Followed {
  explicit Followed(std::vector<Key> keys, MidEndOptions options = {})
      : composed(platform, std::move(keys), Listeners::panel),
        midEnd(*composed.follower(), composed.log(), options) {
    composed.run(defaultMaxCycles);
  }
  const StatisticsView& statistics() { return midEnd.describe().statistics; }
  HeadlessTerminal platform{{}};
  ComposedGame composed;
  MidEnd midEnd;
};

const StatisticsShown before{{"Your games: 2 (1 won, 1 lost, 0 left)", "Win rate 50 %"},
                             {{"2027-01-03T20:00:00Z", true, 12}}};

TEST(StatisticsView, TheKeyIsGWithTheAdviceKeysModifierAlone) {
  struct Case {
    char letter;
    bool control, alt;
    AdviceModifier modifier;
    bool isKey;
  };
  for (const Case& c : {Case{'g', true, false, AdviceModifier::control, true},
                        Case{'G', true, false, AdviceModifier::control, true},
                        Case{'g', false, true, AdviceModifier::alt, true},
                        Case{'g', false, false, AdviceModifier::control, false},
                        Case{'g', true, true, AdviceModifier::control, false},
                        Case{'g', false, true, AdviceModifier::control, false},
                        Case{'g', true, false, AdviceModifier::alt, false},
                        Case{'a', true, false, AdviceModifier::control, false},
                        Case{'s', true, false, AdviceModifier::control, false}}) {
    SCOPED_TRACE(std::string(1, c.letter) + (c.control ? " ctrl" : "") + (c.alt ? " alt" : ""));
    EXPECT_EQ(isStatisticsKey(c.letter, c.control, c.alt, c.modifier), c.isKey);
  }
  EXPECT_EQ(statisticsKeyName(AdviceModifier::control), "Ctrl+G");
  EXPECT_EQ(statisticsKeyName(AdviceModifier::alt), "Alt+G");
  // Never the advice's key.
  EXPECT_NE(statisticsKeyName(AdviceModifier::control), adviceKeyName(AdviceModifier::control));
}

TEST(StatisticsView, ShowAtTheStartHideAtTheDealAndTheKeyFlipsThemAtAnyMoment) {
  // The seed question: the games before this one are shown.
  Followed start({});
  start.midEnd.statisticsKnown(before);
  EXPECT_TRUE(start.statistics().on);
  EXPECT_EQ(start.statistics().keyName, "Ctrl+G");
  EXPECT_EQ(start.statistics().button, "hide statistics");
  EXPECT_EQ(start.statistics().heading, "Your statistics before this game:");
  EXPECT_EQ(start.statistics().lines, before.lines);
  start.midEnd.statisticsKey();
  EXPECT_FALSE(start.statistics().on);
  EXPECT_EQ(start.statistics().button, "show statistics");
  EXPECT_TRUE(start.statistics().lines.empty());
  EXPECT_TRUE(start.statistics().heading.empty());

  // Mid-game they are hidden until asked for, then shown until hidden again; the key types
  // nothing, and changes the description's version so that a front end draws it again.
  Followed menu(parseKeyScript("0\nF 30,4\n"));
  menu.midEnd.statisticsKnown(before);
  EXPECT_FALSE(menu.statistics().on);
  const std::uint64_t version = menu.midEnd.version();
  menu.midEnd.statisticsKey();
  EXPECT_NE(menu.midEnd.version(), version);
  EXPECT_TRUE(menu.statistics().on);
  EXPECT_EQ(menu.statistics().lines, before.lines);
  ASSERT_EQ(menu.statistics().games.size(), 1u);
  EXPECT_TRUE(menu.statistics().games[0].won);
  menu.midEnd.statisticsKey();
  EXPECT_FALSE(menu.statistics().on);

  // A new player is shown none at the start, and asking for them is told that no game is kept.
  Followed fresh({});
  fresh.midEnd.statisticsKnown({});
  EXPECT_FALSE(fresh.statistics().on);
  EXPECT_EQ(fresh.statistics().button, "show statistics");
  Followed first(parseKeyScript("0\nF 30,4\n"));
  first.midEnd.statisticsKey();
  EXPECT_TRUE(first.statistics().on);
  EXPECT_EQ(first.statistics().heading, "Your statistics: no game kept yet");
  EXPECT_TRUE(first.statistics().lines.empty());
}

TEST(StatisticsView, AtTheEndTheSummaryHoldsThemAndTheKeyHidesThemThere) {
  Followed game(test::wonGame());
  game.midEnd.statisticsKnown(before);
  game.midEnd.statisticsKey();  // hidden by the player before the end's statistics are known
  StatisticsShown withThisGame = before;
  withThisGame.lines.front() = "Your games: 3 (1 won, 2 lost, 0 left)";
  game.midEnd.statisticsKnown(withThisGame);
  game.midEnd.gameEnded(true);
  const Description& shown = game.midEnd.describe();
  ASSERT_TRUE(shown.game.end);
  // Known anew, they show: in the end's summary, not a second time in the statistics' own lines.
  EXPECT_TRUE(shown.statistics.on);
  EXPECT_TRUE(shown.statistics.lines.empty());
  EXPECT_EQ(shown.game.end->statistics.lines, withThisGame.lines);
  EXPECT_EQ(shown.game.end->statistics.games.size(), 1u);
  // The key at the end is no offer: it hides them, and types nothing.
  game.midEnd.statisticsKey();
  EXPECT_FALSE(game.statistics().on);
  EXPECT_TRUE(game.midEnd.describe().game.end->statistics.lines.empty());
  EXPECT_TRUE(game.midEnd.describe().game.end->statistics.games.empty());
  game.midEnd.statisticsKey();
  EXPECT_EQ(game.midEnd.describe().game.end->statistics.lines, withThisGame.lines);
}

TEST(StatisticsView, ThePageIsSentThemWithItsKeyName) {
  MidEndOptions page;
  page.adviceModifier = AdviceModifier::alt;
  Followed start({}, page);
  start.midEnd.statisticsKnown(before);
  const nlohmann::json sent = descriptionJson(start.midEnd.describe())["statistics"];
  EXPECT_EQ(sent["keyName"], "Alt+G");
  EXPECT_EQ(sent["button"], "hide statistics");
  EXPECT_EQ(sent["on"], true);
  EXPECT_EQ(sent["heading"], "Your statistics before this game:");
  EXPECT_EQ(sent["lines"], nlohmann::json(before.lines));
  EXPECT_EQ(sent["games"], nlohmann::json::parse(R"([{"won":true,"cycles":12}])"));
}

}  // namespace
}  // namespace conquest
