// The window's panel: the description laid out in rows of cells, the keys a click types, the
// keypad.
#include "sdl/panel_content.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "computer/hand_world.hpp"
#include "sdl/panel_layout.hpp"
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

// At ATTACK WHO, with the pointer on an enemy, at the start-up size and in smaller windows: every
// row fits the panel's cells, every figure of the odds and of the attacks stands whole on one row
// (a percentage with its sign), the question and its keypad are there, and where the 6 x 8 font
// gives the rows (500 x 300) the continents show too, beside at least the likeliest attack.
TEST(PanelContent, AtEachSizeTheFiguresStayWholeOnOneRow) {
  HandGame hand;
  test::give(hand.game->world, {12, 20, 30, 35, 40}, Side::human, 9);
  test::give(hand.game->world, {13, 14, 21, 22}, Side::sovietBlock, 3);
  hand.deal();
  hand.follower.asks(Question::attackTarget);
  const GameView view = hand.view(hovering(13));
  ASSERT_TRUE(view.odds);
  ASSERT_GE(view.attacks.size(), 6u);
  const struct {
    Aspect aspect;
    Size output;
    bool everything;  // the continents, an attack and the question's keys in view
  } cases[] = {{Aspect::screen43, {960, 480}, true}, {Aspect::screen43, {1920, 960}, true},
               {Aspect::screen43, {500, 300}, true}, {Aspect::screen43, {800, 400}, true},
               {Aspect::square, {960, 350}, true},   {Aspect::screen43, {480, 240}, false},
               {Aspect::square, {480, 175}, false}};
  const std::regex figure(R"(\d+(\.\d+)?( %)?)");
  for (const auto& c : cases) {
    const PanelLayout layout = panelLayout(c.aspect, c.output, true);
    const PanelPage page = composePanel(view, PanelView{layout.columns, layout.rows, 0});
    std::vector<std::string> rows;
    for (const PanelRow& row : page.rows) rows.push_back(rowText(row));
    std::string all;
    for (const std::string& row : rows) all += row + "\n";
    SCOPED_TRACE(std::to_string(c.output.width) + "x" + std::to_string(c.output.height) + "\n" +
                 all);
    ASSERT_EQ(static_cast<int>(rows.size()), layout.rows);
    const auto inOneRow = [&](const std::string& text) {
      return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
        return row.find(text) != std::string::npos;
      });
    };
    for (const std::string& row : rows) {
      // Trailing blanks may fall past the last cell; nothing else does.
      EXPECT_LE(static_cast<int>(row.find_last_not_of(' ') + 1), layout.columns) << row;
    }
    // The odds (when they have the rows) and each attack listed: their figures whole.
    std::vector<std::string> shown;
    if (inOneRow("Odds 12 on 13,")) shown.push_back(view.odds->words);
    int attacks = 0;
    for (const OddsLine& attack : view.attacks) {
      const std::string start = attack.brief.substr(0, attack.brief.find(','));
      if (!inOneRow(start + ",")) continue;
      ++attacks;
      shown.push_back(attack.brief);
    }
    for (const std::string& words : shown) {
      for (auto f = std::sregex_iterator(words.begin(), words.end(), figure);
           f != std::sregex_iterator(); ++f) {
        EXPECT_TRUE(inOneRow(f->str())) << f->str() << " of " << words;
      }
    }
    EXPECT_TRUE(inOneRow(" Backspace "));
    if (c.everything) {
      EXPECT_GE(attacks, 1);
      EXPECT_TRUE(inOneRow("Enter choose"));
      EXPECT_TRUE(inOneRow("CONTINENT"));
      for (const ContinentLine& continent : view.continents) {
        EXPECT_TRUE(inOneRow(continent.membersText)) << continent.membersText;
      }
    }
    // At the start-up size each attack takes one row, and five at least are listed beside the
    // pointed country's odds and what a click on it types.
    if (layout.columns >= 39 && layout.rows >= 34) {
      EXPECT_GE(attacks, 5);
      for (std::size_t a = 0; a < static_cast<std::size_t>(attacks); ++a) {
        EXPECT_TRUE(inOneRow(view.attacks[a].brief)) << view.attacks[a].brief;
      }
    }
  }
}

// In a narrow panel the rows of keys (the menu's, the end's offers) wrap between a key with its
// words and the next, never inside one, and each still types its key where it stands.
TEST(PanelContent, InANarrowPanelTheKeysWrapWholeAndTypeTheirKeys) {
  HandGame hand;
  test::give(hand.game->world, {12}, Side::human, 3);
  hand.deal();
  hand.follower.asks(Question::actionMenu);
  GameView menu = hand.view(hovering(12));
  GameView won = menu;
  won.end = EndLine{};
  won.end->winner = Side::human;
  const struct {
    const GameView* view;
    std::vector<std::pair<std::string, char>> keys;  // each key's words, and the key they type
  } cases[] = {
      {&menu, {{"A attack", 'A'}, {"P pass", 'P'}, {"M move", 'M'}, {"R refresh", 'R'}}},
      {&won, {{"N new game", 'N'}, {"W watch this game", 'W'}, {"Q leave", 'Q'}}},
  };
  for (const auto& c : cases) {
    for (const int columns : {25, 39}) {
      const PanelPage page = composePanel(*c.view, PanelView{columns, 37, 0});
      for (const auto& [words, key] : c.keys) {
        SCOPED_TRACE(words + " in " + std::to_string(columns) + " columns");
        int found = -1;
        std::size_t at = 0;
        for (std::size_t r = 0; r < page.rows.size() && found < 0; ++r) {
          const std::string text = rowText(page.rows[r]);
          EXPECT_LE(static_cast<int>(text.find_last_not_of(' ') + 1), columns) << text;
          // (Its words in a hint type nothing.)
          at = text.find(words);
          const int row = static_cast<int>(r);
          if (at != std::string::npos && keyAt(page, row, static_cast<int>(at))) found = row;
        }
        ASSERT_GE(found, 0);
        for (std::size_t column = at; column < at + words.size(); ++column) {
          EXPECT_EQ(keyAt(page, found, static_cast<int>(column)), Key::character(key)) << column;
        }
      }
    }
  }
}

}  // namespace
}  // namespace conquest
