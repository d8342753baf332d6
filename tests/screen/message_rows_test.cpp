// The message rows written afresh in one call (printStatusLine, printMessageLines) against the
// calls they stand for, made one after another: the same grid, cursor, pixels and entries heard.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/screen.hpp"
#include "support/scripted_terminal.hpp"

namespace conquest {
namespace {

using test::ScriptedTerminal;
using Texts = std::vector<std::string>;

// Every report of the message entries, in order, with its text.
class EntryLog final : public Observer {
 public:
  void entryBegins(EntryId entry, int row) override {
    events.push_back("+" + std::to_string(entry) + "@" + std::to_string(row));
  }
  void entryChanged(EntryId entry, std::string_view text) override {
    events.push_back("~" + std::to_string(entry) + " " + std::string(text));
  }
  void entryEnds(EntryId entry, std::string_view text) override {
    events.push_back("-" + std::to_string(entry) + " " + std::string(text));
  }
  std::vector<std::string> events;
};

// initializer_list needs its texts at compile time; the cases hold up to four.
template <typename Print>
void withTexts(const Texts& texts, Print print) {
  const auto at = [&](std::size_t i) { return std::string_view(texts[i]); };
  switch (texts.size()) {
    case 0:
      return print({});
    case 1:
      return print({at(0)});
    case 2:
      return print({at(0), at(1)});
    case 3:
      return print({at(0), at(1), at(2)});
    default:
      ASSERT_EQ(texts.size(), 4u);
      return print({at(0), at(1), at(2), at(3)});
  }
}

// A screen whose message rows hold text to the last column and an entry on each row.
void prepare(ScreenServices& screen, bool graphics) {
  if (graphics) screen.enterGraphicsScreen();
  for (int row = 20; row <= 24; ++row) {
    screen.setCursor(row, 1);
    screen.printText(std::string(row == 24 ? 79 : 80, static_cast<char>('A' + row - 20)));
  }
  screen.setCursor(24, 80);
  screen.printText("Z");  // column 80 of row 24: the picture scrolls
  screen.setCursor(23, 5);
  screen.printText("OPEN");
}

struct Screens {
  ScriptedTerminal terminal;
  EntryLog log;
  ScreenServices screen;
  Screens(bool heard, bool graphics) : screen(terminal, heard ? &log : nullptr) {
    prepare(screen, graphics);
  }
};

void expectSame(Screens& together, Screens& apart, const std::string& where) {
  EXPECT_EQ(together.screen.row(), apart.screen.row()) << where;
  EXPECT_EQ(together.screen.column(), apart.screen.column()) << where;
  EXPECT_EQ(together.screen.picture().cursorRow(), apart.screen.picture().cursorRow()) << where;
  EXPECT_EQ(together.screen.picture().cursorColumn(), apart.screen.picture().cursorColumn())
      << where;
  EXPECT_GT(together.screen.picture().version(), 0u);
  for (int row = 1; row <= textRows; ++row) {
    EXPECT_EQ(together.screen.picture().row(row), apart.screen.picture().row(row))
        << where << ", row " << row;
  }
  EXPECT_TRUE(together.screen.picture().pixels().pixels == apart.screen.picture().pixels().pixels)
      << where;
  EXPECT_EQ(together.log.events, apart.log.events) << where;
}

TEST(MessageRows, StatusLineIsTheClearAndThePrint) {
  const std::vector<Texts> cases = {
      {" 12 ", " AGAINST ", " 3 "},
      {},                                            // only the blanks
      {"", ""},                                      // empty texts
      {std::string(78, 'x')},                        // every blanked cell
      {std::string(70, 'x'), "yyyyyyyyy"},           // reaches column 79: printed as the texts are
      {std::string(40, 'x'), std::string(40, 'y')},  // column 80: the line end scrolls
      {"  ", " 7 "},                                 // blanks first
  };
  for (const bool heard : {false, true}) {
    for (const bool graphics : {true, false}) {
      for (std::size_t i = 0; i < cases.size(); ++i) {
        Screens together(heard, graphics), apart(heard, graphics);
        // Drawn before the rows change, so that the operations after it are rasterised on it.
        (void)together.screen.picture().pixels();
        (void)apart.screen.picture().pixels();
        withTexts(cases[i], [&](std::initializer_list<std::string_view> texts) {
          together.screen.printStatusLine(texts);
          apart.screen.clearStatusLine();
          apart.screen.setCursor(24, 1);
          apart.screen.printTexts(texts);
        });
        expectSame(together, apart,
                   "case " + std::to_string(i) + (heard ? " heard" : "") +
                       (graphics ? " graphics" : " text"));
      }
    }
  }
}

TEST(MessageRows, MessageLinesAreTheClearAndBothPrints) {
  struct Case {
    int column;
    Texts upper, lower;
  };
  const std::vector<Case> cases = {
      {1, {" 4 ", " ATTACKING ", " 12 "}, {" 9 ", " OF THEIR TROOPS AGAINST ", " 2 ", " OF "}},
      {30, {"SOVIET BLOCK'S TURN"}, {}},
      {1, {"THEY HAVE WON THE COUNTRY"}, {}},
      {1, {}, {"ATTACK, PASS, MOVE OR REFRESH"}},
      {1, {}, {}},
      {60, {std::string(19, 'u')}, {std::string(78, 'l')}},  // both end in column 78
      {60, {std::string(20, 'u')}, {"L"}},                   // the upper row reaches column 79
      {61, {std::string(20, 'u')}, {"L"}},                   // column 80: two line ends, a scroll
      {1, {"U"}, {std::string(80, 'l')}},  // the lower row reaches column 80 and scrolls
      {0, {"U"}, {"L"}},                   // a column before the row is held at column 1
      {79, {"U"}, {"L"}},                  // and one after the blanks at column 78
  };
  for (const bool heard : {false, true}) {
    for (const bool graphics : {true, false}) {
      for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Screens together(heard, graphics), apart(heard, graphics);
        (void)together.screen.picture().pixels();
        (void)apart.screen.picture().pixels();
        withTexts(c.upper, [&](std::initializer_list<std::string_view> upper) {
          withTexts(c.lower, [&](std::initializer_list<std::string_view> lower) {
            together.screen.printMessageLines(c.column, upper, lower);
            apart.screen.clearMessageLines();
            apart.screen.setCursor(23, std::clamp(c.column, 1, 78));
            apart.screen.printTexts(upper);
            apart.screen.endLine();
            apart.screen.setCursor(24, 1);
            apart.screen.printTexts(lower);
          });
        });
        expectSame(together, apart,
                   "case " + std::to_string(i) + (heard ? " heard" : "") +
                       (graphics ? " graphics" : " text"));
      }
    }
  }
}

}  // namespace
}  // namespace conquest
