// The additions' rows in the window's panel: the advice's and the statistics' buttons, and the
// statistics shown above the game's rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl/advice_rows.hpp"
#include "support/hand_game.hpp"
#include "support/panel_text.hpp"

namespace conquest {
namespace {

using test::HandGame;
using test::rowText;

AdviceView hiddenAdvice() {
  AdviceView advice;
  advice.keyName = "Ctrl+A";
  advice.button = "show advice";
  return advice;
}

StatisticsView statistics(bool on, int lines) {
  StatisticsView shown;
  shown.keyName = "Ctrl+G";
  shown.on = on;
  shown.button = on ? "hide statistics" : "show statistics";
  if (on) shown.heading = "Your statistics before this game:";
  for (int line = 0; line < lines; ++line) shown.lines.push_back("line " + std::to_string(line));
  return shown;
}

// Both hidden, the buttons take blank rows of the game's panel: under the legend and, where the
// top keeps its blank row under the continents or the end's summary, that one, so the log keeps
// every row it had; where no blank row is left the statistics' button takes a row of its own.
// The rows of the end's charts are never taken.
TEST(PanelAdditions, HiddenTheButtonsTakeBlankRowsOfTheTopAndNeverTheCharts) {
  HandGame hand;
  hand.deal();
  hand.follower.asks(Question::actionMenu);
  HandGame ended;
  ended.deal();
  ended.follower.gameOver(Side::commonMarket, 12);
  ViewInputs known;
  known.statistics.lines = {"Your games: 2 (0 won, 2 lost, 0 left)"};
  known.statistics.games = {{"2027-01-01T10:00:00Z", false, 12}};
  const struct {
    const char* what;
    GameView view;
    int rows;
    bool logKept;
  } cases[] = {{"the menu", hand.view(), 34, true},
               {"the end", ended.view(known), 40, true},
               {"a short panel, no continents", hand.view(), 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PanelView cells{39, c.rows, 0};
    const PanelPage base = composePanel(c.view, cells);
    ButtonRows buttons;
    const PanelPage page =
        composePanelWithAdditions(c.view, hiddenAdvice(), statistics(false, 0), cells, buttons);
    SCOPED_TRACE(test::panelText(c.view, 39, c.rows));
    ASSERT_EQ(page.rows.size(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(buttons.advice, 3);
    ASSERT_GE(buttons.statistics, 4);
    EXPECT_EQ(rowText(page.rows[3]), "Ctrl+A show advice");
    EXPECT_EQ(rowText(page.rows[static_cast<std::size_t>(buttons.statistics)]),
              "Ctrl+G show statistics");
    EXPECT_EQ(page.logShown == base.logShown, c.logKept);
    const auto inside = [&](int row, int first, int count) {
      return first >= 0 && row >= first && row < first + count;
    };
    EXPECT_FALSE(inside(buttons.statistics, page.chartRow, page.chartRows));
    EXPECT_FALSE(inside(buttons.statistics, page.barsRow, page.barsRows));
    if (c.logKept) {
      // Every other row is the game's, where it was.
      for (std::size_t r = 0; r < page.rows.size(); ++r) {
        if (static_cast<int>(r) == buttons.advice || static_cast<int>(r) == buttons.statistics) {
          continue;
        }
        EXPECT_EQ(rowText(page.rows[r]), rowText(base.rows[r])) << r;
      }
    }
  }
}

// At every size the statistics' button costs the game's top nothing and the log a row at most,
// never below its three: in a panel too small for that, their key alone is there.
TEST(PanelAdditions, TheStatisticsButtonNeverTakesTheTopOrTheLogsLastRows) {
  HandGame hand;
  hand.deal();
  hand.follower.asks(Question::attackTarget);
  const GameView view = hand.view();
  int left = 0;
  for (const int columns : {26, 39}) {
    for (int rows = 8; rows <= 44; ++rows) {
      SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
      const PanelView cells{columns, rows, 0};
      const PanelPage base = composePanel(view, cells);
      ButtonRows buttons;
      const PanelPage page =
          composePanelWithAdditions(view, hiddenAdvice(), statistics(false, 0), cells, buttons);
      ASSERT_EQ(page.rows.size(), static_cast<std::size_t>(rows));
      EXPECT_EQ(page.topRows, base.topRows);
      EXPECT_GE(page.logShown, std::min(base.logShown, 3));
      EXPECT_GE(page.logShown, base.logShown - 1);
      if (buttons.statistics < 0) {
        ++left;
      } else {
        EXPECT_EQ(rowText(page.rows[static_cast<std::size_t>(buttons.statistics)]),
                  "Ctrl+G show statistics");
      }
    }
  }
  EXPECT_GT(left, 0);  // the sizes include panels too small for the button
}

// Shown, the statistics stand above the game's rows under their button, and give way where the
// game's panel would keep fewer than ten rows.
TEST(PanelAdditions, ShownTheStatisticsStandAboveTheGameWhichKeepsTenRows) {
  HandGame hand;
  hand.deal();
  hand.follower.asks(Question::actionMenu);
  const GameView view = hand.view();
  for (const int lines : {3, 40}) {
    SCOPED_TRACE(lines);
    ButtonRows buttons;
    const PanelPage page = composePanelWithAdditions(view, hiddenAdvice(), statistics(true, lines),
                                                     PanelView{39, 34, 0}, buttons);
    ASSERT_EQ(page.rows.size(), 34u);
    EXPECT_EQ(buttons.advice, 0);
    EXPECT_EQ(buttons.statistics, 1);
    EXPECT_EQ(rowText(page.rows[1]), "Ctrl+G hide statistics");
    EXPECT_EQ(rowText(page.rows[2]), "Your statistics before this game:");
    EXPECT_EQ(rowText(page.rows[3]), "line 0");
    EXPECT_EQ(page.barsRow, -1);  // no finished game, no chart
    // Under the additions' rows (at most 34 - 10) the game's panel in the rows they leave.
    const int game = lines == 3 ? 6 : 24;
    const PanelPage rest = composePanel(view, PanelView{39, 34 - game, 0});
    for (std::size_t r = 0; r < rest.rows.size(); ++r) {
      EXPECT_EQ(rowText(page.rows[static_cast<std::size_t>(game) + r]), rowText(rest.rows[r])) << r;
    }
  }
}

// With finished games, their chart's rows follow the lines, for the painter's bars.
TEST(PanelAdditions, TheStatisticsChartTheFinishedGamesUnderTheirLines) {
  HandGame hand;
  hand.deal();
  hand.follower.asks(Question::actionMenu);
  StatisticsView shown = statistics(true, 2);
  shown.games = {{"a", true, 9}, {"b", false, 30}};
  ButtonRows buttons;
  const PanelPage page =
      composePanelWithAdditions(hand.view(), hiddenAdvice(), shown, PanelView{39, 34, 0}, buttons);
  ASSERT_EQ(page.rows.size(), 34u);
  EXPECT_EQ(rowText(page.rows[5]) + rowText(page.rows[6]),
            "Each finished game's cycles (won bright):");
  EXPECT_EQ(page.barsRow, 7);
  EXPECT_EQ(page.barsRows, 3);
  for (int r = 7; r < 10; ++r) EXPECT_EQ(rowText(page.rows[static_cast<std::size_t>(r)]), "");
  EXPECT_TRUE(rowText(page.rows[10]).starts_with("YOU")) << rowText(page.rows[10]);
  // Where the panel has no room for the whole chart, none is drawn.
  const PanelPage small =
      composePanelWithAdditions(hand.view(), hiddenAdvice(), shown, PanelView{39, 17, 0}, buttons);
  EXPECT_EQ(small.barsRow, -1);
}

}  // namespace
}  // namespace conquest
