#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "screen/key.hpp"
#include "screen/message_entries.hpp"
#include "screen/observer.hpp"
#include "screen/picture.hpp"
#include "screen/terminal.hpp"

namespace conquest {

// A key as waitKey returns it: one character for an ordinary key; the character 0 followed by the
// scan code for a key without a character.
struct KeyText {
  std::array<char, 2> characters{};
  int length = 0;
  std::string_view view() const { return {characters.data(), static_cast<std::size_t>(length)}; }
  bool empty() const { return length == 0; }
};

// The screen services: the one display, the keyboard and the text rules of printing, wrapping,
// scrolling and line input. Every other part of the game reaches the display and the keyboard
// only through these operations; the platform behind them is a Terminal.
class ScreenServices {
 public:
  // `observer`, when given, hears the entries of the message rows as they are written.
  explicit ScreenServices(Terminal& terminal, Observer* observer = nullptr);
  // Screen services nobody looks at (the advisor's playouts): they read keys and lines, count
  // pauses and keep the cursor where the game sets it, but print, echo, clear and draw nothing,
  // so the picture stays blank. Nothing of the game reads the screen back, so a game plays the
  // same on them.
  struct Unseen {};
  ScreenServices(Terminal& terminal, Unseen);
  bool unseen() const { return unseen_; }

  void clearScreen();
  void enterGraphicsScreen();
  void restoreDisplay();
  void drawLine(int x1, int y1, int x2, int y2);
  void setCursor(int row, int column);
  void printText(std::string_view text);
  // Prints the texts one after another, exactly as printText prints them one by one; when they
  // all fit on the rest of the row, as one run of cells.
  void printTexts(std::initializer_list<std::string_view> texts);
  void printNumber(float value);
  void endLine();
  // Prompt, "? ", the typed line, a line end, then `count` (1 or 2) numbers read from the line.
  std::array<float, 2> lineInput(std::string_view prompt, int count);
  // The game's wait for a key: presents the picture, then polls until a key comes.
  KeyText waitKey();
  // A question on the start-up text screen: `prompt`, the line typed after it under the
  // terminal's own text cursor, and the first number read from the line. No line end follows.
  float textScreenNumberInput(std::string_view prompt);
  void clearMessageLines();
  void clearStatusLine();
  // The status line as an exchange rewrites it: clearStatusLine, the cursor to row 24, column 1,
  // and printTexts(texts).
  void printStatusLine(std::initializer_list<std::string_view> texts);
  // Both message rows written afresh: clearMessageLines, `upper` printed from row 23, column
  // `upperColumn` (1..78), a line end, and `lower` printed from row 24, column 1.
  void printMessageLines(int upperColumn, std::initializer_list<std::string_view> upper,
                         std::initializer_list<std::string_view> lower);
  // Ends the message rows' open entries, row 23 first (when a run stops).
  void endMessageEntries();
  // A pause of `steps` steps: counted, then waited by the terminal with the picture shown.
  void pause(int steps);

  // Draws the whole board into the cleared picture from the snapshot returned, which the caller
  // writes in place, every field of it, before anything else is drawn: the picture's own, so that
  // nothing is copied.
  BoardSnapshot& boardPictureToFill();

  int row() const { return row_; }
  int column() const { return column_; }
  std::uint64_t pauseSteps() const { return pauseSteps_; }
  const Picture& picture() const { return picture_; }
  // The characters of the last line typed (at most 255).
  std::string_view lineBuffer() const;

 private:
  // How the input position is shown while a line is typed.
  enum class InputCursor { invertedCell, textCursor };

  void moveCursor(int row, int column);
  // Blanks the picture and the grid and homes the cursor.
  void blankScreen();
  bool graphics() const { return picture_.mode() == DisplayMode::graphics; }
  void writeCharacter(std::uint8_t character);
  void writeCharacters(std::string_view text);
  void writeHeard(std::string_view stretch);
  // The characters of `count` cells of `row` from `column` on, as the grid holds them.
  std::string_view writtenCells(int row, int column, int count) const;
  void printEmptyCells();
  void rewriteMessageRow(int row, int column, std::initializer_list<std::string_view> texts,
                         int length);
  void eraseBack();
  std::string_view readLine(InputCursor cursor);

  Terminal& terminal_;
  bool unseen_ = false;
  // Only when somebody listens: with nobody, the rows are never looked at.
  std::optional<MessageEntries> entries_;
  Picture picture_;
  int row_ = 1;
  int column_ = 1;
  std::uint64_t pauseSteps_ = 0;
  std::array<char, 255> lineBuffer_{};
  int lineLength_ = 0;
};

}  // namespace conquest
