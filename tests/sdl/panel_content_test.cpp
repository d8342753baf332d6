// The window's panel: the description laid out in rows of cells, the keys a click types, the
// keypad.
#include "sdl/panel_content.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "support/hand_game.hpp"
#include "support/panel_text.hpp"

namespace conquest {
namespace {

using test::HandGame;
using test::hovering;
using test::panelText;
using test::rowText;

TEST(PanelContent, LaysOutTheDescriptionWholeIn39Columns) {
  HandGame hand;
  test::give(hand.game->world, {11, 12, 13, 14}, Side::sovietBlock, 2);
  hand.deal();
  hand.follower.asks(Question::actionMenu);
  const GameView view = hand.view(hovering(12));
  const PanelPage page = composePanel(view, PanelView{39, 34, 0});
  std::string text;
  for (const PanelRow& row : page.rows) {
    const std::string line = rowText(row);
    EXPECT_LE(line.size(), 39u) << line;
    text += line + "\n";
  }
  SCOPED_TRACE(text);
  for (const char* expected :
       {"YOU           @ 0", "SOVIET BLOCK  @ 4", "COMMON MARKET @ 39",
        "CONTINENT         BONUS HELD BY", "1-10              +6    @ COMMON MARKET",
        "11-14             +2    @ SOVIET BLOCK", "12  @ SOVIET BLOCK  2 armies",
        "Attack, pass, move or refresh", "A attack  P pass  M move  R refresh"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  // The keys type what they say, where they stand, their words too.
  int keysRow = -1;
  for (std::size_t r = 0; r < page.rows.size(); ++r) {
    if (rowText(page.rows[r]).starts_with("A attack")) keysRow = static_cast<int>(r);
  }
  ASSERT_GE(keysRow, 0);
  const struct {
    int column;
    std::optional<Key> key;
  } clicks[] = {{0, Key::character('A')},  {3, Key::character('A')},  {10, Key::character('P')},
                {18, Key::character('M')}, {26, Key::character('R')}, {200, std::nullopt}};
  for (const auto& c : clicks) EXPECT_EQ(keyAt(page, keysRow, c.column), c.key) << c.column;
  EXPECT_EQ(keyAt(page, -1, 0), std::nullopt);
  EXPECT_EQ(keyAt(page, 99, 0), std::nullopt);
}

// The keypad keeps the panel's last rows and holds only what the question takes, its rows an empty
// row apart; each box types the key it shows, blanks and all, and the blank between two boxes
// types nothing. However long the rest of the bottom, the same question's keypad is in the same
// rows.
TEST(PanelContent, TheKeypadHoldsTheQuestionsKeysAloneInTheLastRows) {
  const std::string digits = "1 2 3 4 5 6 7 8 9 0 ";
  const struct {
    Question question;
    std::string labels;
  } cases[] = {{Question::placement, digits + ", . - Backspace Enter"},
               {Question::attackTarget, digits + "Backspace Enter"},
               {Question::moveDestination, digits + "Backspace Enter"},
               {Question::moveCount, digits + ". - Backspace Enter"},
               {Question::seed, digits + ". - Backspace Enter"},
               {Question::actionMenu, "A P M R"},
               {Question::goAgain, "Y N"},
               {Question::speed, "F S"},
               {Question::anyKey, "Space"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.labels);
    GameView view;
    view.question = describeQuestion(c.question);
    const PanelPage page = composePanel(view, PanelView{39, 34, 0});
    // The keypad: the last rows, up to the first row above them that is neither a keypad row nor
    // the empty row between two.
    std::size_t first = page.rows.size();
    const auto boxes = [](const PanelRow& row) {
      return !row.spans.empty() &&
             std::all_of(row.spans.begin(), row.spans.end(), [](const PanelSpan& span) {
               return span.style == PanelStyle::key ? span.text.front() == ' ' : span.text == " ";
             });
    };
    while (first > 0 &&
           (boxes(page.rows[first - 1]) ||
            (page.rows[first - 1].spans.empty() && first >= 2 && boxes(page.rows[first - 2])))) {
      --first;
    }
    ASSERT_LT(first, page.rows.size());
    std::string labels;
    for (std::size_t r = first; r < page.rows.size(); ++r) {
      SCOPED_TRACE(rowText(page.rows[r]));
      EXPECT_LE(rowText(page.rows[r]).size(), 39u);
      // A keypad row, then an empty one, and so on: no two rows of keys touch.
      EXPECT_EQ(page.rows[r].spans.empty(), (r - first) % 2 == 1);
      int at = 0;
      for (const PanelSpan& span : page.rows[r].spans) {
        const int row = static_cast<int>(r);
        if (span.style != PanelStyle::key) {
          EXPECT_EQ(keyAt(page, row, at), std::nullopt) << at;
          at += span.width();
          continue;
        }
        const std::string label = span.text.substr(1, span.text.size() - 2);
        if (!labels.empty()) labels += ' ';
        labels += label;
        const Key shown = label == "Enter" ? Key::character(static_cast<char>(keys::enter))
                          : label == "Backspace"
                              ? Key::character(static_cast<char>(keys::backspace))
                          : label == "Space" ? Key::character(' ')
                                             : Key::character(label[0]);
        for (int column = at; column < at + span.width(); ++column) {
          EXPECT_EQ(keyAt(page, row, column), shown) << label << " at " << column;
        }
        at += span.width();
      }
    }
    EXPECT_EQ(labels, c.labels);

    // With a refusal, notes and hints that fill the bottom, the keypad stays where it was.
    view.refusal = "THAT IS NOT YOUR COUNTRY";
    for (int n = 0; n < 12; ++n)
      view.hints.push_back("a hint long enough to wrap over two rows of the panel");
    view.notes = {"a note", "another note"};
    const PanelPage crowded = composePanel(view, PanelView{39, 34, 0});
    for (std::size_t r = first; r < page.rows.size(); ++r) {
      EXPECT_EQ(rowText(crowded.rows[r]), rowText(page.rows[r])) << r;
    }
  }
  // No question, no keypad.
  GameView playing;
  playing.playing = "SOVIET BLOCK playing...";
  EXPECT_EQ(panelText(playing).find(" 1   2 "), std::string::npos);
}

}  // namespace
}  // namespace conquest
