/*
 * Drives the screen services through scripted terminals and checks the outcome in three places:
 * the character grid, the pixels and the cursor. A test queues its keys first, because input calls
 * take them from the terminal as they run, and then reads back the picture and the snapshots
 * recorded at each wait for a key. Printing, line ends and input share one cursor, so the position
 * a call leaves behind is where the next one starts. The cases gather at the edges: column 80,
 * rows 24 and 25, empty text, a full input line and a script that runs out of keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "play/play.hpp"
#include "screen/screen.hpp"
#include "support/recording_terminal.hpp"
#include "support/scripted_terminal.hpp"

namespace conquest {
namespace {

using test::cellIs;
using test::CellPixels;
using test::cellPixels;
using test::RecordingTerminal;
using test::rowText;
using test::ScriptedTerminal;
using test::WaitSnapshot;

// Each test gets a fresh terminal and screen, already in graphics mode with the cursor at 1,1.
// Tests that set no cursor of their own rely on that start.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { screen.enterGraphicsScreen(); }

  // The position is held in two places, the services and the picture. Both are compared, so a call
  // that moves one and forgets the other fails here.
  void expectCursor(int row, int column) {
    EXPECT_EQ(screen.row(), row);
    EXPECT_EQ(screen.column(), column);
    EXPECT_EQ(screen.picture().cursorRow(), row);
    EXPECT_EQ(screen.picture().cursorColumn(), column);
  }

  // The screen is built on this terminal, so the terminal must be declared first: members are
  // constructed in declaration order and destroyed in reverse.
  RecordingTerminal terminal;
  ScreenServices screen{terminal};
};

// ---------------------------------------------------------------------------------------------
// Printing, wrapping, line ends

TEST_F(ScreenTest, PrintNumberWritesItsBlanks) {
  screen.setCursor(23, 1);
  screen.printNumber(5);
  // In these expectations '_' stands for a cell with code 0 and ' ' for a printed blank. The
  // number takes columns 1 to 3, a blank on either side of the digit, and column 4 stays
  // untouched.
  EXPECT_EQ(rowText(screen.picture(), 23, 1, 4), " 5 _");
  expectCursor(23, 4);
}

struct FitCase {
  int row, column, length;
  int startRow, startColumn;  // where the text's first character lands (before any scroll)
  int endRow, endColumn;      // the cursor afterwards
  bool scrolls;
};

TEST_F(ScreenTest, PrintTextFitsTheTextOnTheRow) {
  // A text fits when column + length - 1 is at most 80. From column 75 six characters fill 75 to
  // 80, while ten would need column 84 and so start on the next row. A text of 81 characters fits
  // on no row: it takes one line end, fills row 6 and leaves its last character in column 1 of row
  // 7.
  const FitCase cases[] = {
      {23, 75, 10, 24, 1, 24, 11, false},  // does not fit: a line end first
      {23, 75, 6, 23, 75, 24, 1, false},   // exactly reaches column 80, then wraps
      {23, 71, 10, 23, 71, 24, 1, false},
      {24, 75, 10, 24, 1, 24, 11, true},  // the line end on row 24 scrolls first
      {5, 1, 80, 5, 1, 6, 1, false},      // a whole row
      {5, 1, 81, 6, 1, 7, 2, false},      // longer than a row: a line end, then it wraps
      {10, 80, 1, 10, 80, 11, 1, false},
  };
  for (const FitCase& c : cases) {
    // Each case needs a blank screen of its own, since text or a scroll from an earlier case would
    // disturb the mark and the cells checked.
    ScriptedTerminal quiet;
    ScreenServices s{quiet};
    s.enterGraphicsScreen();
    // Column 40 of row 24 is a cell that no case prints over, so the mark can only go from there
    // by scrolling.
    s.setCursor(24, 40);
    s.printText("M");  // a mark that a scroll moves to row 23
    s.setCursor(c.row, c.column);
    const std::string text(static_cast<std::size_t>(c.length), 'A');
    s.printText(text);
    EXPECT_EQ(s.picture().cell(c.startRow, c.startColumn), 'A')
        << "row " << c.row << " column " << c.column << " length " << c.length;
    // The cell to the left of the text must still be empty, which shows that the text did not
    // start too early. In column 1 there is no such cell.
    if (c.startColumn > 1) {
      EXPECT_EQ(s.picture().cell(c.startRow, c.startColumn - 1), 0);
    }
    EXPECT_EQ(s.row(), c.endRow);
    EXPECT_EQ(s.column(), c.endColumn);
    EXPECT_EQ(s.picture().cell(c.scrolls ? 23 : 24, 40), 'M');
  }
}

// Several texts printed together land exactly as printed one by one: where they all fit, where
// the last reaches column 80, where one no longer fits and starts a new row, and on the rows
// that scroll.
TEST(PrintTexts, LandAsTheTextsPrintedOneByOne) {
  struct Case {
    int row, column;
    std::vector<std::string> texts;
  };
  const std::string ten = "0123456789";
  const std::vector<Case> cases = {
      {24, 1, {" 12 ", " AGAINST ", " 3 "}},
      {23, 60, {ten, ten}},                   // ends in column 79
      {23, 61, {ten, ten}},                   // ends in column 80: the cursor goes down a row
      {24, 61, {ten, ten}},                   // the same on row 24: the picture scrolls
      {25, 62, {ten, ten}},                   // one column short: the second text goes on
      {5, 75, {"", "ABC", "", "DE", ""}},     // empty texts, the last reaching column 80
      {5, 1, {"", ""}},                       // nothing at all
      {24, 40, {std::string(41, 'x'), "y"}},  // the first alone fills the row
  };
  for (const Case& c : cases) {
    ScriptedTerminal oneTerminal, allTerminal;
    ScreenServices oneByOne{oneTerminal}, together{allTerminal};
    // Both screens get the same start: a different letter on each row, 'b' on row 1 up to 'z' on
    // row 25. A scroll on just one of them, or one scroll too many, then shows up in every row
    // compared below.
    for (ScreenServices* screen : {&oneByOne, &together}) {
      screen->enterGraphicsScreen();
      for (int row = 1; row <= textRows; ++row) {
        screen->setCursor(row, 1);
        screen->printText(std::string(1, static_cast<char>('a' + row % 26)));
      }
      screen->setCursor(c.row, c.column);
    }
    for (const std::string& text : c.texts) oneByOne.printText(text);
    // The texts go in as a braced list, whose length is fixed in the source, so each number of
    // texts used in the table needs its own call. A case with a new number of texts needs a new
    // branch.
    switch (c.texts.size()) {
      case 2:
        together.printTexts({c.texts[0], c.texts[1]});
        break;
      case 3:
        together.printTexts({c.texts[0], c.texts[1], c.texts[2]});
        break;
      default:
        // Stops the test before the next line could index past the end of a shorter list.
        ASSERT_EQ(c.texts.size(), 5u);
        together.printTexts({c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4]});
        break;
    }
    const std::string where = std::to_string(c.row) + "," + std::to_string(c.column);
    EXPECT_EQ(together.row(), oneByOne.row()) << where;
    EXPECT_EQ(together.column(), oneByOne.column()) << where;
    for (int row = 1; row <= textRows; ++row) {
      EXPECT_EQ(rowText(together.picture(), row, 1, textColumns),
                rowText(oneByOne.picture(), row, 1, textColumns))
          << where << ", row " << row;
    }
    // Compares the whole pixel buffer as well, because equal characters in the grid do not prove
    // that both ways of printing drew the same picture.
    EXPECT_TRUE(together.picture().pixels().pixels == oneByOne.picture().pixels().pixels) << where;
  }
}

TEST_F(ScreenTest, EmptyTextChangesNothing) {
  screen.setCursor(12, 80);
  // Read after the cursor is placed, since setting the cursor raises the version too. Column 80 is
  // the position where a needless wrap would show.
  const std::uint64_t version = screen.picture().version();
  screen.printText("");
  EXPECT_EQ(screen.picture().version(), version);
  expectCursor(12, 80);
}

TEST_F(ScreenTest, CodeZeroIsAnOrdinaryCharacterWithAnEmptyGlyph) {
  screen.setCursor(3, 1);
  screen.printText("ABC");
  screen.setCursor(3, 2);
  // The length is given explicitly: built from the literal alone, the view would end at the zero
  // byte and be empty, and nothing would be printed.
  screen.printText(std::string_view("\0", 1));
  EXPECT_EQ(rowText(screen.picture(), 3, 1, 3), "A_C");
  EXPECT_TRUE(cellIs(cellPixels(screen.picture(), 3, 2), background));
  expectCursor(3, 3);
}

TEST_F(ScreenTest, LineEndMovesDownOrScrolls) {
  struct Case {
    int row;
    int rowAfter;
    bool scrolls;
  };
  // Row 24 is the last row a line end moves to. From row 24 or 25 the picture scrolls instead and
  // the cursor ends on row 24, so row 25 is reached only by placing the cursor there.
  const Case cases[] = {{1, 2, false}, {23, 24, false}, {24, 24, true}, {25, 24, true}};
  for (const Case& c : cases) {
    ScriptedTerminal quiet;
    ScreenServices s{quiet};
    s.enterGraphicsScreen();
    s.setCursor(24, 5);
    s.printText("X");
    s.setCursor(c.row, 50);
    s.endLine();
    EXPECT_EQ(s.row(), c.rowAfter) << "from row " << c.row;
    EXPECT_EQ(s.column(), 1) << "from row " << c.row;
    EXPECT_EQ(s.picture().cell(c.scrolls ? 23 : 24, 5), 'X') << "from row " << c.row;
  }
}

TEST_F(ScreenTest, ScrollMovesEveryPixelOneTextRowUp) {
  // The diagonal puts pixels at every height and the vertical line crosses many text rows, so the
  // comparison also covers drawing that the character grid knows nothing about.
  screen.drawLine(0, 0, 639, 349);
  screen.drawLine(10, 5, 10, 300);
  screen.setCursor(24, 1);
  screen.printText("ROW 24");
  screen.setCursor(25, 3);
  screen.printText("25");
  // This must be a copy: a reference would follow the picture through the scroll and leave no
  // earlier state to compare with.
  const PixelBuffer before = screen.picture().pixels();

  screen.setCursor(24, 7);
  screen.endLine();

  const PixelBuffer& after = screen.picture().pixels();
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) {
      // With 350 pixel rows and cells 14 high, row y takes what stood at y + 14: row 0 shows the
      // old row 14 and row 335 the old row 349. Rows 336 to 349 have nothing below them and turn
      // blank.
      const std::uint8_t expected =
          y < screenHeight - cellHeight ? before.at(x, y + cellHeight) : background;
      ASSERT_EQ(after.at(x, y), expected) << "x " << x << " y " << y;
    }
  }
  EXPECT_EQ(rowText(screen.picture(), 23, 1, 7), "ROW 24_");
  EXPECT_EQ(rowText(screen.picture(), 24, 1, 4), "__25");
  EXPECT_EQ(rowText(screen.picture(), 25, 1, 4), "____");
  expectCursor(24, 1);
}

TEST_F(ScreenTest, ClearMessageLinesKeepsColumns79And80) {
  screen.setCursor(23, 1);
  screen.printText(std::string(80, 'W'));  // reaches column 80 of row 23
  screen.setCursor(24, 1);
  // One character fewer than on row 23: an 80th would reach column 80 of row 24 and scroll the
  // picture, moving the W row up before the clearing is tested.
  screen.printText(std::string(79, 'V'));
  screen.setCursor(22, 1);
  screen.printText("ABOVE");

  screen.clearMessageLines();

  for (int row : {23, 24}) {
    for (int column = 1; column <= 78; ++column) {
      EXPECT_EQ(screen.picture().cell(row, column), 0);
      EXPECT_TRUE(cellIs(cellPixels(screen.picture(), row, column), background));
    }
  }
  EXPECT_EQ(rowText(screen.picture(), 23, 79, 80), "WW");
  EXPECT_EQ(rowText(screen.picture(), 24, 79, 80), "V_");
  EXPECT_EQ(rowText(screen.picture(), 22, 1, 5), "ABOVE");
  // Clearing leaves the cursor just after the last cleared cell on row 24, not at the start of the
  // message rows. A caller that wants to print there must set the cursor first.
  expectCursor(24, 79);
}

TEST_F(ScreenTest, ClearStatusLineLeavesRow23) {
  screen.setCursor(23, 1);
  screen.printText("KEEP");
  screen.setCursor(24, 1);
  screen.printText(std::string(79, 'T'));
  screen.clearStatusLine();
  EXPECT_EQ(rowText(screen.picture(), 23, 1, 4), "KEEP");
  // Columns 77 and 78 are cleared, the T in column 79 survives, and column 80 was never written.
  EXPECT_EQ(rowText(screen.picture(), 24, 77, 80), "__T_");
  expectCursor(24, 79);
}

TEST_F(ScreenTest, ScreenModesAndClearing) {
  screen.setCursor(10, 10);
  screen.printText("TEXT");
  screen.drawLine(0, 0, 100, 0);
  screen.clearScreen();
  EXPECT_EQ(screen.picture().cell(10, 10), 0);
  EXPECT_EQ(screen.picture().pixels().at(50, 0), background);
  expectCursor(1, 1);

  screen.printText("GAME");
  screen.restoreDisplay();
  EXPECT_EQ(screen.picture().mode(), DisplayMode::text);
  EXPECT_EQ(screen.picture().cell(1, 1), 0);
  expectCursor(1, 1);

  // Moves the cursor away from 1,1, so that the check after entering graphics mode proves the
  // cursor was reset and did not merely stay there.
  screen.setCursor(5, 5);
  screen.enterGraphicsScreen();
  EXPECT_EQ(screen.picture().mode(), DisplayMode::graphics);
  expectCursor(1, 1);
}

TEST_F(ScreenTest, DrawLineDoesNotMoveTheCursor) {
  screen.setCursor(7, 9);
  screen.drawLine(3, 4, 30, 8);
  EXPECT_EQ(screen.picture().pixels().at(3, 4), foreground);
  EXPECT_EQ(screen.picture().pixels().at(30, 8), foreground);
  expectCursor(7, 9);
}

TEST_F(ScreenTest, CursorOutsideTheGridIsHeldAtItsEdge) {
  // Row and column are limited separately: 0 becomes 1 and 200 becomes 80, then 99 becomes 25 and
  // -4 becomes 1.
  screen.setCursor(0, 200);
  expectCursor(1, 80);
  screen.setCursor(99, -4);
  expectCursor(25, 1);
}

// ---------------------------------------------------------------------------------------------
// Line input

TEST_F(ScreenTest, LineInputAfterAttackWho) {
  screen.setCursor(23, 1);
  screen.printText(" ATTACK WHO");
  terminal.type("17\n");
  // The empty prompt still prints "? ". The text before it ends in column 11, so the mark takes 12
  // and 13 and typing starts in 14. There is one wait per key, Enter included, hence three.
  const std::array<float, 2> values = screen.lineInput("", 1);
  EXPECT_EQ(values[0], 17.0f);
  EXPECT_EQ(rowText(screen.picture(), 23, 12, 16), "? 17_");
  ASSERT_EQ(terminal.waits.size(), 3u);
  EXPECT_EQ(terminal.waits[0].column, 14);
  EXPECT_EQ(terminal.waits[1].column, 15);
  EXPECT_EQ(terminal.waits[2].column, 16);
  expectCursor(24, 1);
}

TEST_F(ScreenTest, LongPromptWrapsTheTypedText) {
  screen.setCursor(23, 30);
  terminal.type("12345678901,5\n");
  // The prompt has 38 characters and fills columns 30 to 67, and "? " takes 68 and 69. The eleven
  // digits fit exactly in 70 to 80, so the comma is the first character on row 24.
  const std::array<float, 2> values = screen.lineInput("ENTER COUNTRY,NUMBER OF ARMIES TO ADD ", 2);
  // The line end after the line on row 24 has scrolled everything up by one row.
  EXPECT_EQ(rowText(screen.picture(), 22, 30, 69), "ENTER COUNTRY,NUMBER OF ARMIES TO ADD ? ");
  EXPECT_EQ(rowText(screen.picture(), 22, 70, 80), "12345678901");
  EXPECT_EQ(rowText(screen.picture(), 23, 1, 3), ",5_");
  ASSERT_GE(terminal.waits.size(), 12u);
  EXPECT_EQ(terminal.waits[0].row, 23);
  EXPECT_EQ(terminal.waits[0].column, 70);
  EXPECT_EQ(terminal.waits[10].column, 80);  // before the eleventh character
  EXPECT_EQ(terminal.waits[11].row, 24);     // after it
  EXPECT_EQ(terminal.waits[11].column, 1);
  EXPECT_EQ(values[0], 12345678901.0f);
  EXPECT_EQ(values[1], 5.0f);
  expectCursor(24, 1);
}

TEST_F(ScreenTest, LineInputReadsTwoItems) {
  terminal.type(" 12 , 3 \n");
  const std::array<float, 2> values = screen.lineInput("", 2);
  EXPECT_EQ(values[0], 12.0f);
  EXPECT_EQ(values[1], 3.0f);
  // Blanks around the items do not affect the values, but the line buffer keeps the line as typed.
  EXPECT_EQ(screen.lineBuffer(), " 12 , 3 ");
}

TEST_F(ScreenTest, BackspaceOnAnEmptyLineChangesNothing) {
  screen.setCursor(23, 1);
  terminal.press(Key::character(keys::backspace));
  terminal.press(Key::scanCode(scancode::left));
  terminal.type("\n");
  screen.lineInput("N", 1);
  EXPECT_EQ(rowText(screen.picture(), 23, 1, 4), "N? _");
  ASSERT_EQ(terminal.waits.size(), 3u);
  for (const WaitSnapshot& wait : terminal.waits) {
    EXPECT_EQ(wait.column, 4);
    // An equal version means that nothing at all was redrawn between the waits, not even the
    // inverted cursor cell.
    EXPECT_EQ(wait.version, terminal.waits[0].version);
  }
  EXPECT_EQ(screen.lineBuffer(), "");
}

TEST_F(ScreenTest, BackspaceAndLeftArrowEraseTheLastCharacter) {
  screen.setCursor(23, 1);
  terminal.type("123");
  terminal.press(Key::character(keys::backspace));
  terminal.press(Key::scanCode(scancode::left));
  terminal.type("9\n");
  EXPECT_EQ(screen.lineInput("", 1)[0], 19.0f);
  // Column 5 held the erased 3 and now holds a blank, while column 6 was never reached and still
  // has code 0. The 9 has replaced the 2 in column 4.
  EXPECT_EQ(rowText(screen.picture(), 23, 1, 6), "? 19 _");
  EXPECT_EQ(screen.lineBuffer(), "19");
}

TEST_F(ScreenTest, EscapeErasesTheWholeLine) {
  screen.setCursor(23, 1);
  terminal.type("123");
  terminal.press(Key::character(keys::escape));
  terminal.type("\n");
  // An empty line gives the value 0, so the result alone does not tell a caller whether 0 or
  // nothing was typed. The line buffer does.
  EXPECT_EQ(screen.lineInput("", 1)[0], 0.0f);
  EXPECT_EQ(rowText(screen.picture(), 23, 1, 6), "?    _");  // erased cells hold blanks
  for (int column = 3; column <= 5; ++column) {
    EXPECT_TRUE(cellIs(cellPixels(screen.picture(), 23, column), background));
  }
  EXPECT_EQ(screen.lineBuffer(), "");
  ASSERT_EQ(terminal.waits.size(), 5u);
  EXPECT_EQ(terminal.waits[4].column, 3);  // back where typing began
}

TEST_F(ScreenTest, EraseGoesBackAcrossTheRowStart) {
  screen.setCursor(5, 1);
  terminal.type("AB");
  terminal.press(Key::character(keys::backspace));
  terminal.press(Key::character(keys::backspace));
  terminal.type("\n");
  screen.lineInput(std::string(77, 'P'), 1);  // "? " in 78..79, typing from 80
  // The A in column 80 wraps the cursor to row 6 and the B moves it to column 2. The first
  // backspace returns it to column 1, and the second has to climb back to column 80 of row 5.
  ASSERT_EQ(terminal.waits.size(), 5u);
  EXPECT_EQ(terminal.waits[0].column, 80);
  EXPECT_EQ(terminal.waits[1].row, 6);
  EXPECT_EQ(terminal.waits[1].column, 1);
  EXPECT_EQ(terminal.waits[2].column, 2);
  EXPECT_EQ(terminal.waits[3].column, 1);
  EXPECT_EQ(terminal.waits[4].row, 5);
  EXPECT_EQ(terminal.waits[4].column, 80);
  EXPECT_EQ(rowText(screen.picture(), 5, 77, 80), "P?  ");
  EXPECT_EQ(rowText(screen.picture(), 6, 1, 3), " __");
  expectCursor(6, 1);
}

TEST_F(ScreenTest, LineHoldsAtMost255Characters) {
  screen.setCursor(1, 1);
  terminal.type(std::string(260, 'A'));
  terminal.press(Key::character(keys::backspace));
  terminal.type("B\n");
  screen.lineInput("", 1);
  // The last five of the 260 characters are dropped. One backspace then frees a single place,
  // which the B takes as character 255. Had the extra ones been kept, the B would have landed
  // further along.
  EXPECT_EQ(screen.lineBuffer(), std::string(254, 'A') + "B");
  // "? " and 255 characters take 257 cells: rows 1..3 and 17 cells of row 4.
  EXPECT_EQ(rowText(screen.picture(), 4, 15, 18), "AAB_");
  expectCursor(5, 1);
}

TEST_F(ScreenTest, IgnoredKeysChangeNothing) {
  screen.setCursor(23, 1);
  terminal.type("4");
  terminal.press(Key::scanCode(scancode::up));
  terminal.press(Key::scanCode(scancode::f1));
  terminal.press(Key::character('\t'));
  terminal.press(Key::character(static_cast<char>(127)));
  terminal.type("\n");
  EXPECT_EQ(screen.lineInput("", 1)[0], 4.0f);
  EXPECT_EQ(screen.lineBuffer(), "4");
  ASSERT_EQ(terminal.waits.size(), 6u);
  // waits[1] is the first snapshot after the 4 was echoed. The four ignored keys follow it, so
  // each later wait must show the same version.
  for (std::size_t i = 2; i < 6; ++i) {
    EXPECT_EQ(terminal.waits[i].version, terminal.waits[1].version);
  }
}

TEST_F(ScreenTest, CursorCellIsInvertedWhileWaiting) {
  screen.setCursor(23, 1);
  terminal.type("AB");
  terminal.press(Key::character(keys::backspace));
  terminal.press(Key::character(keys::escape));
  terminal.type("7\n");
  screen.lineInput("", 1);

  // Every wait shows the empty cursor cell as a solid block, never the platform's cursor.
  ASSERT_EQ(terminal.waits.size(), 6u);
  // The cursor column before each key: A, B, backspace, escape, 7 and Enter. Both erasing keys
  // step back to a cell that has been blanked, which is why the block is solid there too.
  const int columns[] = {3, 4, 5, 4, 3, 4};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(terminal.waits[i].column, columns[i]) << "wait " << i;
    EXPECT_TRUE(cellIs(terminal.waits[i].cursorCell, foreground)) << "wait " << i;
    EXPECT_FALSE(terminal.waits[i].textCursorVisible);
  }

  // Afterwards no inversion is left anywhere: the picture equals one where the visible text was
  // simply printed.
  ScriptedTerminal quiet;
  ScreenServices plain{quiet};
  plain.enterGraphicsScreen();
  plain.setCursor(23, 1);
  plain.printText("? 7");
  // Pixels are compared and not characters, because the erased cell beside the 7 holds a blank
  // here and code 0 in the plain picture. The two look the same but differ in the grid.
  EXPECT_TRUE(screen.picture().pixels().pixels == plain.picture().pixels().pixels);
}

TEST_F(ScreenTest, InvertedCellShowsTheGlyphUnderTheCursorReversed) {
  screen.setCursor(23, 1);
  screen.printText("   Q");
  const CellPixels normal = cellPixels(screen.picture(), 23, 4);
  screen.setCursor(23, 2);
  terminal.type("\n");
  screen.lineInput("", 1);  // "? " in 2..3, the cursor waits on the Q
  ASSERT_EQ(terminal.waits.size(), 1u);
  EXPECT_EQ(terminal.waits[0].column, 4);
  for (std::size_t i = 0; i < normal.size(); ++i) {
    // Subtracting from the foreground value swaps the two pixel values, so the glyph appears as
    // background on a solid block.
    EXPECT_EQ(terminal.waits[0].cursorCell[i], foreground - normal[i]);
  }
  // The input ends on row 23, so its line end does not scroll and the Q is still in its cell. The
  // wait must have left its glyph as it was.
  EXPECT_EQ(cellPixels(screen.picture(), 23, 4), normal);
}

TEST_F(ScreenTest, LineInputStopsWhenNoKeyWillCome) {
  terminal.type("12");
  // The script has no Enter, so the third wait finds no key. The stop request passes out through
  // the line input instead of returning the unfinished 12.
  EXPECT_THROW(screen.lineInput("", 1), StopRequest);
}

// ---------------------------------------------------------------------------------------------
// Keys, waits, pauses

TEST_F(ScreenTest, WaitKeyPresentsFirst) {
  terminal.type("y");
  screen.setCursor(23, 1);
  screen.printText("GO AGAIN");
  EXPECT_EQ(screen.waitKey().view(), "y");
  ASSERT_EQ(terminal.waits.size(), 1u);
  // The version seen during the wait is still the current one, so the prompt was complete before
  // the wait and reading the key changed nothing in the picture.
  EXPECT_EQ(terminal.waits[0].version, screen.picture().version());
  EXPECT_EQ(terminal.presents, 1);
  EXPECT_THROW(screen.waitKey(), StopRequest);
}

TEST_F(ScreenTest, PauseCountsItsStepsAndPresents) {
  screen.pause(100);
  screen.pause(2000);
  // A negative pause adds no steps, so the total stays at 100 + 2000, but it still presents the
  // picture, which makes three presents.
  screen.pause(-5);
  EXPECT_EQ(screen.pauseSteps(), 2100u);
  EXPECT_EQ(terminal.pausedSteps, 2100);
  EXPECT_EQ(terminal.presents, 3);
}

}  // namespace
}  // namespace conquest
