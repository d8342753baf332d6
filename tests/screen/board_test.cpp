/*
 * Checks the drawn board in three ways: against stored pictures, against a second tracing made
 * with simple drawing calls, and through the screen services that clear the screen and home the
 * cursor. The two sample boards are snapshots of a world table and its side tally, one dealt from
 * the generator and one built by hand to cover unusual army counts. Further tests check the label
 * and outline tables directly, so that a misplaced entry is reported by country rather than as
 * differing pixels.
 */
#include "screen/board.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "screen/board_tables.hpp"
#include "screen/glyphs.hpp"
#include "support/png_io.hpp"
#include "support/scripted_terminal.hpp"
#include "world/world.hpp"

namespace conquest {
namespace {

// The whole board is compared with pictures kept in tests/data. After a deliberate change of the
// board, run the tests with CONQUEST_UPDATE_GOLDEN=1 to write the pictures afresh, and look at them
// before committing them.
void expectMatchesGolden(const PixelBuffer& actual, const std::string& name) {
  // A failed ASSERT here leaves only this helper, not the test that called it.
  const std::string path = std::string(CONQUEST_TEST_DATA) + "/" + name;
  // The variable must be set and not empty. In this mode the picture is written and nothing is
  // compared, so a pass says nothing about the board.
  if (const char* update = std::getenv("CONQUEST_UPDATE_GOLDEN"); update && *update) {
    ASSERT_TRUE(test::writePixelsPng(path, actual)) << "cannot write " << path;
    return;
  }
  const std::unique_ptr<PixelBuffer> golden = test::readPixelsPng(path);
  ASSERT_TRUE(golden) << "cannot read " << path << " (CONQUEST_UPDATE_GOLDEN=1 writes it)";
  int differences = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) {
      if (actual.at(x, y) == golden->at(x, y)) continue;
      // The count goes up on every difference, but the position is kept only for the first,
      // scanning row by row from the top.
      if (differences++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differences > 0) {
    // The drawn picture goes to the temporary directory under a different name, so the stored one
    // is left untouched for comparison.
    const std::string drawn = ::testing::TempDir() + "drawn_" + name;
    test::writePixelsPng(drawn, actual);
    ADD_FAILURE() << differences << " pixels differ from " << name << ", the first at (" << firstX
                  << ", " << firstY << "); the drawn picture is in " << drawn;
  }
}

std::unique_ptr<PixelBuffer> rastered(const BoardSnapshot& board) {
  auto pixels = std::make_unique<PixelBuffer>();
  rasterBoard(*pixels, board);
  return pixels;
}

// The opening position of the game with seed 0.
BoardSnapshot openingBoard() {
  WorldTable world;
  SideTally tally;
  RandomGenerator random;
  loadWorldData(world);
  // Dealing and placing armies draw from the same generator, so their order decides the position.
  // Swapping them, or adding a draw between them, would change the board and no longer match the
  // stored picture. The tallies can only be counted once the countries are dealt.
  dealCountries(world, random);
  countTallies(world, tally);
  placeStartingArmies(world, random);
  return snapshotOf(world, tally);
}

// Every country the human's, with counts of one, two, three and four digits, 0 and a negative
// count among them.
BoardSnapshot allHumanBoard() {
  WorldTable world;
  SideTally tally;
  loadWorldData(world);
  for (int country = 1; country <= countryCount; ++country) {
    world.owner(country) = code(Side::human);
    world.armies(country) = static_cast<float>(country);
  }
  // These overrides must follow the loop, which gives each country its own number as its army
  // count.
  world.armies(1) = 0;
  world.armies(14) = 100;  // the count that starts one pixel left of its label
  world.armies(20) = 1000;
  world.armies(27) = -3;
  world.armies(35) = 999;
  world.armies(40) = 105;
  world.armies(43) = 1234;
  countTallies(world, tally);
  return snapshotOf(world, tally);
}

TEST(BoardTest, OpeningBoardMatchesItsPicture) {
  expectMatchesGolden(*rastered(openingBoard()), "board_seed0.png");
}

TEST(BoardTest, AllHumanBoardMatchesItsPicture) {
  const BoardSnapshot board = allHumanBoard();
  // Confirms the sample itself before the pixels are compared, so a wrong tally is not mistaken
  // for a drawing fault.
  ASSERT_EQ(board.humanCountries, 43);
  ASSERT_EQ(board.sovietCountries, 0);
  expectMatchesGolden(*rastered(board), "board_seed0_human.png");
}

// The same board traced with the standard line alone, segment by segment.
std::unique_ptr<PixelBuffer> tracedLineByLine(const BoardSnapshot& board) {
  auto pixels = std::make_unique<PixelBuffer>();
  drawMarker(*pixels, code(Side::human), 550, 90);
  drawNumber(*pixels, board.humanCountries, 557, 90);
  drawMarker(*pixels, code(Side::sovietBlock), 550, 99);
  drawNumber(*pixels, board.sovietCountries, 557, 99);
  drawMarker(*pixels, code(Side::commonMarket), 550, 108);
  drawNumber(*pixels, board.marketCountries, 557, 108);
  for (const OutlineSegment& s : boardOutline) pixels->drawLine(s.x1, s.y1, s.x2, s.y2);
  for (const LabelRow& row : labelTable) {
    const int country = row.country;
    // Country 14 puts its 1 at the label origin and its 4 seven pixels to the right; country 7 has
    // no tens digit and puts its only digit at the origin.
    if (country >= 10) drawDigit(*pixels, country / 10, row.labelX, row.labelY);
    drawDigit(*pixels, country % 10, row.labelX + (country >= 10 ? 7 : 0), row.labelY);
    drawMarker(*pixels, board.owner[static_cast<std::size_t>(country)], row.markerX, row.markerY);
    drawNumber(*pixels, board.armies[static_cast<std::size_t>(country)], row.armiesX, row.armiesY);
  }
  return pixels;
}

// Needs no stored picture, so it still tests the rasteriser after the pictures have been written
// afresh. The whole pixel arrays must agree, for the opening board and for the board with unusual
// counts.
TEST(BoardTest, BoardEqualsTheBoardTracedWithTheStandardLine) {
  for (const BoardSnapshot& board : {openingBoard(), allHumanBoard()}) {
    EXPECT_TRUE(rastered(board)->pixels == tracedLineByLine(board)->pixels);
  }
}

TEST(BoardTest, TwoRasterisationsAreIdenticalAndLeaveTheTextRowsFree) {
  const BoardSnapshot board = openingBoard();
  const auto first = rastered(board);
  const auto second = rastered(board);
  EXPECT_TRUE(first->pixels == second->pixels);
  // The board must end at or above pixel row 300; anything drawn lower would run into the area
  // kept for messages.
  for (int y = 301; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) ASSERT_EQ(first->at(x, y), background) << x << "," << y;
  }
}

TEST(BoardTest, EachCountryHasOneLabelPlacedByTheLabelRules) {
  std::array<int, recordCount> seen{};
  for (const LabelRow& row : labelTable) {
    ASSERT_GE(row.country, 1);
    ASSERT_LE(row.country, countryCount);
    // The range checks above must be ASSERTs, since they end the test before a bad country number
    // is used as an index.
    ++seen[static_cast<std::size_t>(row.country)];
    // One digit takes 9 pixels before the marker. A second digit adds the 7 pixel step between
    // digits, giving 16.
    const int digitsWidth = row.country < 10 ? 9 : 16;
    EXPECT_EQ(row.markerX, row.labelX + digitsWidth) << "country " << row.country;
    EXPECT_EQ(row.markerY, row.labelY) << "country " << row.country;
    // Country 14 is the one exception, its army count starting a pixel left of the label.
    EXPECT_EQ(row.armiesX, row.labelX - (row.country == 14 ? 1 : 0)) << "country " << row.country;
    EXPECT_EQ(row.armiesY, row.labelY + 9) << "country " << row.country;
  }
  for (int country = 1; country <= countryCount; ++country) {
    EXPECT_EQ(seen[static_cast<std::size_t>(country)], 1) << "country " << country;
  }
}

// Each label stands one pixel inside the top left corner of its box: the outline passes left of
// and above the label origin and meets there in a corner.
TEST(BoardTest, EveryLabelStandsInsideTheTopLeftCornerOfABox) {
  // Only the outline is drawn, so no digit or marker can supply a missing line pixel or cover the
  // label origin, which must be background.
  auto outline = std::make_unique<PixelBuffer>();
  for (const OutlineSegment& s : boardOutline) outline->drawLine(s.x1, s.y1, s.x2, s.y2);
  for (const LabelRow& row : labelTable) {
    const int x = row.labelX, y = row.labelY;
    EXPECT_EQ(outline->at(x - 1, y - 1), foreground) << "country " << row.country;
    EXPECT_EQ(outline->at(x, y - 1), foreground) << "country " << row.country;
    EXPECT_EQ(outline->at(x - 1, y), foreground) << "country " << row.country;
    EXPECT_EQ(outline->at(x, y), background) << "country " << row.country;
  }
}

// drawBoardFromTables through the screen services, on a world dealt with seed 0.
class DrawBoardTest : public ::testing::Test {
 protected:
  // Members are already constructed when this body runs, so the screen can be used here. Each test
  // gets a new fixture and so starts from the same dealt world with the graphics screen entered
  // but no board drawn.
  DrawBoardTest() {
    RandomGenerator random;
    loadWorldData(world);
    dealCountries(world, random);
    countTallies(world, tally);
    placeStartingArmies(world, random);
    screen.enterGraphicsScreen();
  }

  // The expected picture is rastered from the given world and tally, not from the fixture's
  // current ones, so a test can ask for an earlier state. Empty text cells and a cursor at row 1,
  // column 1 are also part of a freshly drawn board.
  void expectShowsOnlyTheBoardOf(const WorldTable& shown, const SideTally& shownTally) {
    EXPECT_TRUE(screen.picture().pixels().pixels ==
                rastered(snapshotOf(shown, shownTally))->pixels);
    for (int row = 1; row <= textRows; ++row) {
      for (int column = 1; column <= textColumns; ++column) {
        ASSERT_EQ(screen.picture().cell(row, column), 0) << row << "," << column;
      }
    }
    EXPECT_EQ(screen.row(), 1);
    EXPECT_EQ(screen.column(), 1);
  }

  WorldTable world;
  SideTally tally;
  test::ScriptedTerminal terminal;
  // Declared after the terminal it is built on, because members are constructed in the order of
  // declaration.
  ScreenServices screen{terminal};
};

TEST_F(DrawBoardTest, MessagesPrintedBeforeAreGone) {
  screen.setCursor(23, 1);
  screen.printText("A MESSAGE ON ROW 23");
  screen.setCursor(24, 1);
  screen.printText("AND ONE ON ROW 24");
  // This line lies below the board's lowest pixel row, so drawing the board over the old picture
  // would not remove it; the redraw has to clear the screen.
  screen.drawLine(0, 320, 639, 320);
  drawBoardFromTables(screen, world, tally);
  expectShowsOnlyTheBoardOf(world, tally);
}

TEST_F(DrawBoardTest, ScrolledBoardIsRedrawnInItsPlace) {
  drawBoardFromTables(screen, world, tally);
  screen.setCursor(24, 1);
  screen.printText("SCROLL");
  // Ending a line on row 24 scrolls the picture. The check that follows makes sure the board
  // really moved, as otherwise the redraw would prove nothing.
  screen.endLine();
  ASSERT_FALSE(screen.picture().pixels().pixels == rastered(snapshotOf(world, tally))->pixels);
  drawBoardFromTables(screen, world, tally);
  expectShowsOnlyTheBoardOf(world, tally);
}

TEST_F(DrawBoardTest, ShowsTheStateAsOfTheLastCall) {
  drawBoardFromTables(screen, world, tally);
  // Copies of what was drawn, kept because the originals are changed next. The screen must go on
  // showing these until the board is drawn again.
  const WorldTable drawn = world;
  const SideTally drawnTally = tally;
  world.armies(1) = 77;
  world.owner(2) = 7;  // no side: its marker disappears
  // Changed without touching the owners to match: the board shows the tally it is given and does
  // not count the countries again.
  tally.humanCountries = 30;
  expectShowsOnlyTheBoardOf(drawn, drawnTally);
  drawBoardFromTables(screen, world, tally);
  expectShowsOnlyTheBoardOf(world, tally);
}

}  // namespace
}  // namespace conquest
