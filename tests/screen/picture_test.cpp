#include "screen/picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "screen/board.hpp"
#include "screen/text_font.hpp"

namespace conquest {
namespace {

using CellPixels = std::array<std::uint8_t, cellWidth * cellHeight>;

CellPixels cellPixels(const PixelBuffer& buffer, int row, int column) {
  CellPixels cell{};
  for (int y = 0; y < cellHeight; ++y) {
    for (int x = 0; x < cellWidth; ++x) {
      cell[static_cast<std::size_t>(y * cellWidth + x)] =
          buffer.at((column - 1) * cellWidth + x, (row - 1) * cellHeight + y);
    }
  }
  return cell;
}

CellPixels glyphPixels(std::uint8_t character) {
  CellPixels cell{};
  const TextGlyph& glyph = textGlyph(character);
  for (int y = 0; y < cellHeight; ++y) {
    for (int x = 0; x < cellWidth; ++x) {
      const bool set = (glyph[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0;
      cell[static_cast<std::size_t>(y * cellWidth + x)] = set ? foreground : background;
    }
  }
  return cell;
}

// Where two pixel buffers first differ, or the empty text when they are equal.
std::string firstDifference(const PixelBuffer& actual, const PixelBuffer& expected) {
  if (actual.pixels == expected.pixels) return {};
  const auto mismatch =
      std::mismatch(actual.pixels.begin(), actual.pixels.end(), expected.pixels.begin());
  const auto index = mismatch.first - actual.pixels.begin();
  return "pixel (" + std::to_string(index % screenWidth) + ", " +
         std::to_string(index / screenWidth) + ") is " + std::to_string(*mismatch.first) +
         ", expected " + std::to_string(*mismatch.second);
}

TEST(PictureGrid, WritesClearsAndScrolls) {
  Picture picture;
  EXPECT_EQ(picture.cell(1, 1), 0);
  picture.writeCell(1, 1, 'A');
  picture.writeCell(25, 80, 'Z');
  picture.writeCell(24, 3, 200);
  EXPECT_EQ(picture.cell(1, 1), 'A');
  EXPECT_EQ(picture.cell(25, 80), 'Z');
  EXPECT_EQ(picture.cell(24, 3), 200);

  picture.writeCell(1, 1, 0);  // code 0 is an ordinary character with an empty glyph
  EXPECT_EQ(picture.cell(1, 1), 0);

  // A text is cut where it leaves the grid.
  picture.writeCells(2, 78, "ABCD");
  picture.writeCells(3, -1, "WXYZ");
  picture.writeCells(26, 1, "LOST");
  picture.writeCells(4, 5, "");
  EXPECT_EQ(picture.cell(2, 78), 'A');
  EXPECT_EQ(picture.cell(2, 80), 'C');
  EXPECT_EQ(picture.cell(3, 1), 'Y');
  EXPECT_EQ(picture.cell(3, 2), 'Z');
  EXPECT_EQ(picture.cell(3, 3), 0);

  // Outside the grid nothing is written and nothing is read.
  for (const auto& [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-5, -5}}) {
    picture.writeCell(row, column, 'X');
    picture.invertCell(row, column);
    EXPECT_EQ(picture.cell(row, column), 0);
  }

  picture.scrollUp();
  EXPECT_EQ(picture.cell(24, 80), 'Z');
  EXPECT_EQ(picture.cell(23, 3), 200);
  for (int column = 1; column <= textColumns; ++column) EXPECT_EQ(picture.cell(25, column), 0);

  picture.writeCell(1, 10, 'T');
  picture.scrollUp();  // the top row is lost
  EXPECT_EQ(picture.cell(1, 10), 0);
  EXPECT_EQ(picture.cell(23, 80), 'Z');

  picture.clear();
  for (int row = 1; row <= textRows; ++row) {
    for (int column = 1; column <= textColumns; ++column) {
      ASSERT_EQ(picture.cell(row, column), 0) << row << "," << column;
    }
  }
}

TEST(PicturePixels, ScrollMovesEverythingUpOneTextRow) {
  Picture picture;
  picture.drawLine(0, 5, 639, 5);    // in the top text row: lost
  picture.drawLine(0, 20, 639, 20);  // moves to y = 6
  picture.drawLine(100, 14, 100, 349);
  picture.writeCell(25, 1, 'H');
  picture.scrollUp();

  const PixelBuffer& pixels = picture.pixels();
  for (int x = 0; x < screenWidth; ++x) {
    EXPECT_EQ(pixels.at(x, 6), foreground) << x;
    EXPECT_EQ(pixels.at(x, 5), x == 100 ? foreground : background) << x;
  }
  EXPECT_EQ(cellPixels(pixels, 24, 1), glyphPixels('H'));
  for (int y = 336; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) ASSERT_EQ(pixels.at(x, y), background) << x << "," << y;
  }
  for (int y = 0; y < 336; ++y) EXPECT_EQ(pixels.at(100, y), foreground) << y;
}

TEST(PicturePixels, CellWriteErasesLinesInsideItsCellOnly) {
  Picture picture;
  picture.drawLine(0, 20, 639, 20);  // through text row 2
  picture.drawLine(35, 0, 35, 349);  // through column 5
  picture.writeCell(2, 5, 'A');
  picture.writeCell(2, 7, 0);

  const PixelBuffer& pixels = picture.pixels();
  EXPECT_EQ(cellPixels(pixels, 2, 5), glyphPixels('A'));
  EXPECT_EQ(cellPixels(pixels, 2, 7), CellPixels{});
  for (int x = 0; x < screenWidth; ++x) {
    const bool erased = (x >= 32 && x < 40) || (x >= 48 && x < 56);
    if (!erased) {
      EXPECT_EQ(pixels.at(x, 20), foreground) << x;
    }
  }
  for (int y = 0; y < screenHeight; ++y) {
    if (y < 14 || y >= 28) {
      EXPECT_EQ(pixels.at(35, y), foreground) << y;
    }
  }
}

TEST(PicturePixels, InvertTwiceIsIdentityAndAnEmptyCellInvertsToASolidBlock) {
  Picture picture;
  picture.writeCell(10, 10, 'G');
  picture.drawLine(70, 126, 90, 145);  // crosses the cell (10, 10) and its neighbours
  const PixelBuffer before = picture.pixels();

  picture.invertCell(10, 10);
  const CellPixels inverted = cellPixels(picture.pixels(), 10, 10);
  const CellPixels original = cellPixels(before, 10, 10);
  for (std::size_t i = 0; i < inverted.size(); ++i) {
    EXPECT_EQ(inverted[i], foreground - original[i]) << i;
  }
  picture.invertCell(10, 10);
  EXPECT_EQ(firstDifference(picture.pixels(), before), "");

  picture.invertCell(20, 40);
  CellPixels solid;
  solid.fill(foreground);
  EXPECT_EQ(cellPixels(picture.pixels(), 20, 40), solid);
  // An echoed character overwrites the inverted cell completely.
  picture.writeCell(20, 40, 'x');
  EXPECT_EQ(cellPixels(picture.pixels(), 20, 40), glyphPixels('x'));
}

TEST(PicturePixels, ClearBlanksPixelsAndGrid) {
  Picture picture;
  picture.drawLine(0, 0, 639, 349);
  picture.writeCell(3, 3, '#');
  (void)picture.pixels();
  picture.drawLine(0, 349, 639, 0);
  picture.clear();
  picture.writeCell(1, 1, 'Q');
  PixelBuffer expected;
  const CellPixels q = glyphPixels('Q');
  for (int y = 0; y < cellHeight; ++y) {
    for (int x = 0; x < cellWidth; ++x) {
      if (q[static_cast<std::size_t>(y * cellWidth + x)] == foreground) expected.set(x, y);
    }
  }
  EXPECT_EQ(firstDifference(picture.pixels(), expected), "");
  EXPECT_EQ(picture.cell(3, 3), 0);
}

// The picture as an eager implementation draws it: every operation at once into the pixels.
struct EagerPicture {
  PixelBuffer pixels;
  std::array<std::array<std::uint8_t, textColumns>, textRows> grid{};
  std::array<CellPixels, 256> glyphs;

  EagerPicture() {
    for (int code = 0; code < 256; ++code) {
      glyphs[static_cast<std::size_t>(code)] = glyphPixels(static_cast<std::uint8_t>(code));
    }
  }

  void clear() {
    pixels.clear();
    grid = {};
  }
  void writeCell(int row, int column, std::uint8_t character) {
    grid[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = character;
    const std::uint8_t* glyph = glyphs[character].data();
    std::uint8_t* cell =
        pixels.pixels.data() + ((row - 1) * cellHeight * screenWidth) + (column - 1) * cellWidth;
    for (int y = 0; y < cellHeight; ++y, glyph += cellWidth, cell += screenWidth) {
      std::copy(glyph, glyph + cellWidth, cell);
    }
  }
  void scrollUp() {
    auto& p = pixels.pixels;
    const std::size_t textRowBytes = std::size_t{cellHeight} * screenWidth;
    std::copy(p.begin() + textRowBytes, p.end(), p.begin());
    std::fill(p.end() - textRowBytes, p.end(), background);
    for (int row = 0; row + 1 < textRows; ++row) {
      grid[static_cast<std::size_t>(row)] = grid[static_cast<std::size_t>(row + 1)];
    }
    grid.back() = {};
  }
  void invertCell(int row, int column) {
    for (int y = (row - 1) * cellHeight; y < row * cellHeight; ++y) {
      for (int x = (column - 1) * cellWidth; x < column * cellWidth; ++x) {
        auto& pixel = pixels.pixels[static_cast<std::size_t>(y * screenWidth + x)];
        pixel = static_cast<std::uint8_t>(foreground - pixel);
      }
    }
  }
};

BoardSnapshot randomBoard(std::mt19937& random) {
  BoardSnapshot board;
  for (int country = 1; country <= 43; ++country) {
    board.owner[static_cast<std::size_t>(country)] = static_cast<float>(random() % 3);
    board.armies[static_cast<std::size_t>(country)] = static_cast<float>(1 + random() % 60);
  }
  for (int country = 1; country <= 43; ++country) {
    const float owner = board.owner[static_cast<std::size_t>(country)];
    (owner == 1   ? board.humanCountries
     : owner == 2 ? board.sovietCountries
                  : board.marketCountries) += 1;
  }
  return board;
}

// How a random sequence is made: the weights of the operations, and how often the picture is
// cleared and looked at (one in so many steps; 0 for never).
struct SequenceShape {
  unsigned seed;
  int steps;
  int clearOneIn;
  int lookOneIn;
  // Runs of cells, single cells, lines, inversions, scrolls, boards. Where the list is to
  // overflow, scrolls are rare (each one moves older drawing up towards where it is lost) and
  // boards absent (a second board rasterises the list at once).
  std::array<int, 6> weights;
  // Also look some way past the point where the recorded list fills, which is where a lost or
  // misplaced operation is still visible.
  bool lookPastOverflow;
};

// Random sequences of every operation, compared with the eager picture whenever the pixels are
// looked at and at the end. Long stretches without a clear or a look overflow the recorded list,
// once or several times before the next look.
TEST(PictureLazy, MatchesEagerDrawingOnRandomSequences) {
  const SequenceShape shapes[] = {
      // Much text, never cleared: single cells fill the list.
      {1, 60000, 0, 0, {500, 400, 500, 240, 1, 0}, true},
      // Little text: the operations fill the list.
      {2, 40000, 0, 0, {20, 100, 1200, 400, 1, 0}, true},
      // Cleared and looked at often: short lists, many scrolls.
      {3, 6000, 40, 30, {25, 20, 25, 12, 10, 2}, false},
      {4, 20000, 3000, 500, {25, 20, 25, 12, 10, 2}, false},
      // Text written over and over between scrolls, inverted and crossed by lines: each run of
      // cells is drawn from the grid as it stands when the pixels are looked at.
      {5, 20000, 400, 25, {40, 60, 10, 30, 25, 0}, false},
      {6, 20000, 0, 300, {40, 60, 10, 30, 25, 1}, false},
  };
  for (const SequenceShape& shape : shapes) {
    SCOPED_TRACE("seed " + std::to_string(shape.seed));
    std::mt19937 random(shape.seed);
    auto picture = std::make_unique<Picture>();
    auto eager = std::make_unique<EagerPicture>();
    auto pick = [&](int low, int high) {
      return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    };
    auto chance = [&](int oneIn) { return oneIn != 0 && pick(1, oneIn) == 1; };
    auto character = [&] {
      const int kind = pick(0, 9);
      if (kind == 0) return std::uint8_t{0};
      if (kind == 1) return static_cast<std::uint8_t>(pick(1, 255));
      return static_cast<std::uint8_t>(pick(32, 126));
    };
    // Text goes to the upper rows far more often than to the lower ones, so older text stays
    // visible somewhere.
    auto textRow = [&] { return pick(1, pick(1, textRows)); };
    std::discrete_distribution<int> operation(shape.weights.begin(), shape.weights.end());
    // Recorded operations since the list was last emptied by a clear or a look, and how far past
    // a full list the next look comes.
    int operations = 0;
    int operationMargin = 0;
    int looksPastOverflow = 0;
    int looksPastDoubleOverflow = 0;
    auto emptied = [&] {
      operations = 0;
      operationMargin = pick(1, Picture::operationCapacity * 3 / 2);
    };
    emptied();

    for (int step = 0; step < shape.steps; ++step) {
      if (chance(shape.clearOneIn)) {
        picture->clear();
        eager->clear();
        emptied();
        continue;
      }
      const bool pastOverflow =
          shape.lookPastOverflow && operations > Picture::operationCapacity + operationMargin;
      if (pastOverflow || chance(shape.lookOneIn)) {
        if (pastOverflow) ++looksPastOverflow;
        if (operations > 2 * Picture::operationCapacity) ++looksPastDoubleOverflow;
        ASSERT_EQ(firstDifference(picture->pixels(), eager->pixels), "") << "step " << step;
        emptied();
        continue;
      }
      ++operations;
      switch (operation(random)) {
        case 0: {  // a run along one row: cell by cell, as one text, or as a fill of one character
          const int row = textRow();
          const int how = pick(0, 2);
          const bool asText = how == 0;
          const bool asFill = how == 2;
          const int first = asText || asFill ? pick(-10, textColumns + 2) : pick(1, textColumns);
          const int last =
              asText || asFill ? first + pick(-1, 85) : std::min(textColumns, first + pick(0, 79));
          const std::uint8_t filler = character();
          std::string text;
          for (int column = first; column <= last; ++column) {
            const std::uint8_t c = asFill ? filler : character();
            text.push_back(static_cast<char>(c));
            if (column >= 1 && column <= textColumns) {
              eager->writeCell(row, column, c);
            }
            if (!asText && !asFill) picture->writeCell(row, column, c);
          }
          if (asText) picture->writeCells(row, first, text);
          if (asFill) picture->fillCells(row, first, last - first + 1, filler);
          break;
        }
        case 1: {
          const int row = textRow();
          const int column = pick(1, textColumns);
          const std::uint8_t c = character();
          picture->writeCell(row, column, c);
          eager->writeCell(row, column, c);
          break;
        }
        case 2: {
          // Mostly short lines, so that the screen does not fill up and hide what went wrong.
          const int reach = pick(0, 9) == 0 ? 700 : 30;
          const int x1 = pick(-20, 660), y1 = pick(-20, 370);
          const int x2 = pick(0, 9) == 0 ? x1 : x1 + pick(-reach, reach);
          const int y2 = pick(0, 9) == 1 ? y1 : y1 + pick(-reach, reach);
          picture->drawLine(x1, y1, x2, y2);
          eager->pixels.drawLine(x1, y1, x2, y2);
          break;
        }
        case 3: {
          const int row = pick(1, textRows);
          const int column = pick(1, textColumns);
          picture->invertCell(row, column);
          eager->invertCell(row, column);
          break;
        }
        case 4:
          picture->scrollUp();
          eager->scrollUp();
          break;
        default: {
          const BoardSnapshot board = randomBoard(random);
          picture->paintBoard(board);
          rasterBoard(eager->pixels, board);
          break;
        }
      }
    }
    EXPECT_EQ(firstDifference(picture->pixels(), eager->pixels), "");
    for (int row = 1; row <= textRows; ++row) {
      for (int column = 1; column <= textColumns; ++column) {
        ASSERT_EQ(
            picture->cell(row, column),
            eager->grid[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]);
      }
    }
    // The sequence really did what it is here for.
    if (shape.lookPastOverflow) {
      EXPECT_GE(looksPastOverflow, 4) << looksPastDoubleOverflow;
      EXPECT_GT(looksPastDoubleOverflow, 0) << looksPastOverflow;
    }
  }
}

// Runs written again within the run just before them, as a message row rewritten after every
// exchange is: the later run adds nothing to draw, and the pixels still follow the grid.
TEST(PictureLazy, RunsWithinTheRunBeforeThemDrawAsEagerDrawing) {
  struct Run {
    int row, column;
    std::string text;  // "|" scrolls, "?" looks at the pixels, "/" draws a line across rows 23-24
  };
  const std::string full(78, 'A');
  const std::vector<std::vector<Run>> cases = {
      {{0, 0, "/"}, {24, 1, full}, {24, 5, "xyz"}, {24, 1, std::string(78, 'B')}},
      {{0, 0, "/"}, {24, 1, full}, {0, 0, "?"}, {24, 1, " 12  AGAINST  3 "}},
      {{24, 10, "abc"}, {24, 11, "0123456"}, {24, 9, "Q"}},  // the second reaches past the first
      {{24, 1, full}, {0, 0, "|"}, {24, 1, "after a scroll"}},
      {{23, 1, full}, {24, 1, "OTHER ROW"}, {23, 3, "back"}},
      {{24, 1, full}, {24, 78, "Z"}, {24, 1, std::string(1, '\0')}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto picture = std::make_unique<Picture>();
    auto eager = std::make_unique<EagerPicture>();
    for (const Run& run : cases[i]) {
      if (run.text == "|") {
        picture->scrollUp();
        eager->scrollUp();
      } else if (run.text == "?") {
        ASSERT_EQ(firstDifference(picture->pixels(), eager->pixels), "") << "case " << i;
      } else if (run.text == "/") {
        picture->drawLine(0, 22 * cellHeight, 639, 24 * cellHeight - 1);
        eager->pixels.drawLine(0, 22 * cellHeight, 639, 24 * cellHeight - 1);
      } else {
        picture->writeCells(run.row, run.column, run.text);
        for (std::size_t k = 0; k < run.text.size(); ++k) {
          eager->writeCell(run.row, run.column + static_cast<int>(k),
                           static_cast<std::uint8_t>(run.text[k]));
        }
      }
    }
    EXPECT_EQ(firstDifference(picture->pixels(), eager->pixels), "") << "case " << i;
  }
}

TEST(PictureLazy, ASecondBoardWithoutAClearIsDrawnInItsPlace) {
  std::mt19937 random(7);
  const BoardSnapshot first = randomBoard(random);
  const BoardSnapshot second = randomBoard(random);
  auto picture = std::make_unique<Picture>();
  auto eager = std::make_unique<EagerPicture>();
  picture->paintBoard(first);
  rasterBoard(eager->pixels, first);
  picture->writeCell(5, 5, 'W');
  eager->writeCell(5, 5, 'W');
  picture->paintBoard(second);
  rasterBoard(eager->pixels, second);
  picture->scrollUp();
  eager->scrollUp();
  EXPECT_EQ(firstDifference(picture->pixels(), eager->pixels), "");
}

TEST(PictureVersion, GrowsWithEveryChangeAndNotWithLooking) {
  Picture picture;
  std::uint64_t last = picture.version();
  auto grew = [&](const char* what) {
    EXPECT_GT(picture.version(), last) << what;
    last = picture.version();
  };
  picture.writeCell(1, 1, 'A');
  grew("writeCell");
  picture.writeCell(1, 2, 'B');  // extends the recorded run
  grew("writeCell in a run");
  picture.writeCell(1, 3, 0);
  grew("writeCell of code 0");
  picture.writeCells(1, 4, "CD");
  grew("writeCells");
  picture.drawLine(0, 0, 10, 10);
  grew("drawLine");
  picture.invertCell(2, 2);
  grew("invertCell");
  picture.scrollUp();
  grew("scrollUp");
  picture.paintBoard(BoardSnapshot{});
  grew("paintBoard");
  picture.setMode(DisplayMode::graphics);
  grew("setMode");
  picture.setCursor(5, 7);
  grew("setCursor");
  picture.setTextCursorVisible(true);
  grew("setTextCursorVisible");
  picture.clear();
  grew("clear");
  (void)picture.pixels();
  EXPECT_EQ(picture.version(), last);
  EXPECT_EQ(picture.mode(), DisplayMode::graphics);
  EXPECT_EQ(picture.cursorRow(), 5);
  EXPECT_EQ(picture.cursorColumn(), 7);
  EXPECT_TRUE(picture.textCursorVisible());
}

TEST(TextFont, OnlyPrintableCharactersHaveShapesAndNoTwoAreAlike) {
  for (int code = 0; code < 256; ++code) {
    const bool printable = code > 32 && code < 127;
    const TextGlyph& glyph = textGlyph(static_cast<std::uint8_t>(code));
    const bool empty = std::all_of(glyph.begin(), glyph.end(), [](auto bits) { return bits == 0; });
    EXPECT_EQ(empty, !printable) << "code " << code;
    for (int other = 33; other < code && printable; ++other) {
      EXPECT_NE(glyph, textGlyph(static_cast<std::uint8_t>(other)))
          << "codes " << other << " and " << code;
    }
  }
}

// Every count a row can take, at every alignment of a 16-byte block: exactly the count's
// characters change, the guards around them never.
TEST(CopyCharacters, CopiesExactlyTheCountAtEveryLengthAndOffset) {
  std::array<char, 128> source{};
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('A' + i % 26);
  for (std::size_t offset = 0; offset < 16; ++offset) {
    for (std::size_t count = 0; count <= 80; ++count) {
      std::array<char, 128> target;
      target.fill('.');
      copyCharacters(target.data() + 8 + offset, source.data() + offset, count);
      for (std::size_t i = 0; i < target.size(); ++i) {
        const bool inside = i >= 8 + offset && i < 8 + offset + count;
        ASSERT_EQ(target[i], inside ? source[i - 8] : '.')
            << "count " << count << ", offset " << offset << ", byte " << i;
      }
    }
  }
}

}  // namespace
}  // namespace conquest
