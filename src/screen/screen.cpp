#include "screen/screen.hpp"

#include <algorithm>
#include <cstring>

#include "screen/number_text.hpp"

namespace conquest {

namespace {

constexpr std::uint8_t blank = ' ';
// The messages are blanked with characters of code 0, whose glyph is empty.
constexpr std::array<char, 78> emptyCells{};

// The characters of the texts together, or `room` + 1 for any sum beyond `room`. The sizes are
// added one at a time and the sum left as soon as it is too long: the loop exit keeps the sum from
// being taken two sizes at a time, whose wide loads would wait on the narrower stores the caller
// just made.
std::size_t fittedLength(std::initializer_list<std::string_view> texts, std::size_t room) {
  std::size_t total = 0;
  for (const std::string_view text : texts) {
    total += text.size();
    if (total > room) return room + 1;
  }
  return total;
}

KeyText keyText(Key key) {
  KeyText text;
  if (key.code != 0) {
    text.characters[0] = static_cast<char>(key.code);
    text.length = 1;
  } else {
    text.characters[0] = '\0';
    text.characters[1] = static_cast<char>(key.scan);
    text.length = 2;
  }
  return text;
}

}  // namespace

ScreenServices::ScreenServices(Terminal& terminal, Observer* observer) : terminal_(terminal) {
  if (observer != nullptr) entries_.emplace(*observer);
  picture_.setCursor(row_, column_);
}

ScreenServices::ScreenServices(Terminal& terminal, Unseen) : ScreenServices(terminal) {
  unseen_ = true;
}

void ScreenServices::moveCursor(int row, int column) {
  row_ = row;
  column_ = column;
  picture_.setCursor(row_, column_);
}

void ScreenServices::endMessageEntries() {
  if (entries_) entries_->endAll();
}

void ScreenServices::blankScreen() {
  picture_.clear();
  moveCursor(1, 1);
}

void ScreenServices::clearScreen() {
  endMessageEntries();
  blankScreen();
}

void ScreenServices::enterGraphicsScreen() {
  // The text screen's rows were never messages.
  picture_.setMode(DisplayMode::graphics);
  blankScreen();
}

void ScreenServices::restoreDisplay() {
  picture_.setTextCursorVisible(false);
  endMessageEntries();
  picture_.setMode(DisplayMode::text);
  blankScreen();
}

void ScreenServices::drawLine(int x1, int y1, int x2, int y2) {
  picture_.drawLine(x1, y1, x2, y2);
}

void ScreenServices::setCursor(int row, int column) {
  // The game stays inside the grid; anything else is held at its edge.
  moveCursor(std::clamp(row, 1, textRows), std::clamp(column, 1, textColumns));
}

// One character into the cell at the cursor; after column 80 the cursor moves on by a line end.
void ScreenServices::writeCharacter(std::uint8_t character) {
  if (unseen_) return;
  if (entries_) {
    const char written = static_cast<char>(character);
    writeHeard({&written, 1});
  } else {
    picture_.writeCell(row_, column_, character);
  }
  if (column_ >= textColumns) {
    endLine();
  } else {
    moveCursor(row_, column_ + 1);
  }
}

// Characters into consecutive cells from the cursor on, exactly as writeCharacter one by one, but
// each stretch that fits on the row goes in as one run of cells with the cursor moved once.
void ScreenServices::writeCharacters(std::string_view text) {
  // Nearly every text ends before column 80: one run, and the cursor moved on along the row.
  if (!text.empty() && text.size() < static_cast<std::size_t>(textColumns - column_ + 1)) {
    const auto length = static_cast<int>(text.size());
    if (entries_) {
      writeHeard(text);
    } else {
      picture_.writeRun(row_, column_, text.data(), length);  // nobody listens: one test
    }
    moveCursor(row_, column_ + length);
    return;
  }
  while (!text.empty()) {
    const auto room = static_cast<std::size_t>(textColumns - column_ + 1);
    const std::size_t length = std::min(room, text.size());
    if (entries_) {
      writeHeard(text.substr(0, length));
    } else {
      picture_.writeCells(row_, column_, text.substr(0, length));
    }
    if (length == room) {
      endLine();  // the last character went into column 80
    } else {
      moveCursor(row_, column_ + static_cast<int>(length));
    }
    text.remove_prefix(length);
  }
}

// A stretch of the cursor's row from the cursor on (at least one character, none past column 80),
// with the message entries told before (it may write over the row's entry) and after (the entry
// takes it, or it begins one).
void ScreenServices::writeHeard(std::string_view stretch) {
  const auto length = static_cast<int>(stretch.size());
  entries_->beforeWriting(row_, column_, length);
  picture_.writeRun(row_, column_, stretch.data(), length);
  entries_->written(row_, column_, stretch, graphics());
}

std::string_view ScreenServices::writtenCells(int row, int column, int count) const {
  return picture_.row(row).substr(static_cast<std::size_t>(column - 1),
                                  static_cast<std::size_t>(count));
}

void ScreenServices::printText(std::string_view text) {
  if (unseen_) return;
  if (text.empty()) return;
  // A text that does not fit on the rest of the row starts on the next one; a text that exactly
  // reaches column 80 still starts here.
  if ((column_ - 1) + static_cast<long long>(text.size()) > textColumns) endLine();
  writeCharacters(text);
}

void ScreenServices::printTexts(std::initializer_list<std::string_view> texts) {
  if (unseen_) return;
  // Texts that all fit on the rest of the row each fit in turn, and only the last can reach
  // column 80: printed one by one they make this same run, the same cursor and the same line end.
  const auto room = static_cast<std::size_t>(textColumns - column_ + 1);
  const std::size_t total = fittedLength(texts, room);
  if (total == 0) return;
  if (total > room) {
    for (const std::string_view text : texts) printText(text);
    return;
  }
  // The texts go straight into the grid, recorded as one run of cells. The message entries hear
  // them as one stretch, the cells just written: a copy made apart and then read back would wait
  // for its stores to reach memory.
  const auto length = static_cast<int>(total);
  if (entries_) {
    entries_->beforeWriting(row_, column_, length);
    picture_.writeRuns(row_, column_, texts, length);
    entries_->written(row_, column_, writtenCells(row_, column_, length), graphics());
  } else {
    picture_.writeRuns(row_, column_, texts, length);
  }
  if (total == room) {
    endLine();  // the last character went into column 80
  } else {
    moveCursor(row_, column_ + length);
  }
}

void ScreenServices::printNumber(float value) {
  if (unseen_) return;  // nor formatted
  printText(formatNumber(value).view());
}

// Column 1; rows 1..23 go down one; on row 24 (and from row 25 back to 24) the whole picture
// scrolls up by one text row.
void ScreenServices::endLine() {
  if (unseen_) return;
  if (row_ <= textRows - 2) {
    moveCursor(row_ + 1, 1);
    return;
  }
  // The scroll takes row 23's entry out of the message rows and carries row 24's up.
  if (entries_) entries_->scrolled();
  picture_.scrollUp();
  moveCursor(textRows - 1, 1);
}

std::array<float, 2> ScreenServices::lineInput(std::string_view prompt, int count) {
  if (!unseen_) {
    writeCharacters(prompt);
    writeCharacters("? ");
  }
  const std::string_view line = readLine(InputCursor::invertedCell);
  endLine();
  return readNumbers(line, count);
}

// The cursor one cell back (from column 1 to column 80 of the row above, never before row 1,
// column 1), a blank written there, the cursor left on that cell.
void ScreenServices::eraseBack() {
  if (unseen_) return;
  if (column_ > 1) {
    moveCursor(row_, column_ - 1);
  } else if (row_ > 1) {
    moveCursor(row_ - 1, textColumns);
  }
  picture_.writeCell(row_, column_, blank);
  // An erase is no operation that writes over an entry: it blanks the entry's cell.
  if (entries_) entries_->blanked(row_, column_, 1);
}

std::string_view ScreenServices::readLine(InputCursor cursor) {
  lineLength_ = 0;
  const bool inverted = cursor == InputCursor::invertedCell && !unseen_;
  auto showCursor = [&] {
    if (inverted) picture_.invertCell(row_, column_);
  };
  auto hideCursor = [&] {
    if (inverted) picture_.invertCell(row_, column_);
  };

  if (!inverted) picture_.setTextCursorVisible(true);
  showCursor();
  for (;;) {
    terminal_.present(picture_);
    const Key key = terminal_.waitKey();
    if (key.code >= 32 && key.code <= 126) {
      if (lineLength_ >= static_cast<int>(lineBuffer_.size())) continue;
      lineBuffer_[static_cast<std::size_t>(lineLength_++)] = static_cast<char>(key.code);
      writeCharacter(key.code);  // the glyph replaces the inverted cell
      showCursor();
    } else if (key.code == keys::backspace || (key.code == 0 && key.scan == scancode::left)) {
      if (lineLength_ == 0) continue;
      hideCursor();
      --lineLength_;
      eraseBack();
      showCursor();
    } else if (key.code == keys::escape) {
      if (lineLength_ == 0) continue;
      hideCursor();
      while (lineLength_ > 0) {
        --lineLength_;
        eraseBack();
      }
      showCursor();
    } else if (key.code == keys::enter) {
      hideCursor();
      break;
    }
    // Every other key is ignored and changes nothing.
  }
  if (!inverted) picture_.setTextCursorVisible(false);
  return lineBuffer();
}

std::string_view ScreenServices::lineBuffer() const {
  return {lineBuffer_.data(), static_cast<std::size_t>(lineLength_)};
}

KeyText ScreenServices::waitKey() {
  terminal_.present(picture_);
  return keyText(terminal_.waitKey());
}

float ScreenServices::textScreenNumberInput(std::string_view prompt) {
  writeCharacters(prompt);
  // On the start-up screen the platform's own text cursor marks the input position.
  const std::string_view line = readLine(InputCursor::textCursor);
  return readNumbers(line, 1)[0];
}

// Prints the run of empty cells as printText would print it as a text, each row's part recorded
// as one fill.
void ScreenServices::printEmptyCells() {
  constexpr int count = static_cast<int>(emptyCells.size());
  // From column 1, where the game always clears a line, the run fits on the row: one fill of a
  // known length.
  if (column_ == 1) {
    picture_.fillRun(row_, 1, count, 0);
    if (entries_) entries_->blanked(row_, 1, count);
    moveCursor(row_, 1 + count);
    return;
  }
  int left = count;
  if ((column_ - 1) + left > textColumns) endLine();
  while (left > 0) {
    const int room = textColumns - column_ + 1;
    const int length = std::min(room, left);
    picture_.fillRun(row_, column_, length, 0);
    if (entries_) entries_->blanked(row_, column_, length);
    if (length == room) {
      endLine();
    } else {
      moveCursor(row_, column_ + length);
    }
    left -= length;
  }
}

void ScreenServices::clearMessageLines() {
  if (unseen_) return;
  endMessageEntries();
  setCursor(23, 1);
  printEmptyCells();
  setCursor(24, 1);
  printEmptyCells();
}

void ScreenServices::clearStatusLine() {
  if (unseen_) return;
  if (entries_) entries_->rowBlanked(24);
  setCursor(24, 1);
  printEmptyCells();
}

void ScreenServices::printStatusLine(std::initializer_list<std::string_view> texts) {
  if (unseen_) return;
  constexpr int room = static_cast<int>(emptyCells.size());
  const std::size_t length = fittedLength(texts, room);
  if (length > room) {
    clearStatusLine();
    setCursor(24, 1);
    printTexts(texts);
    return;
  }
  if (entries_) entries_->rowBlanked(24);
  rewriteMessageRow(24, 1, texts, static_cast<int>(length));
}

void ScreenServices::printMessageLines(int upperColumn,
                                       std::initializer_list<std::string_view> upper,
                                       std::initializer_list<std::string_view> lower) {
  if (unseen_) return;
  constexpr int room = static_cast<int>(emptyCells.size());
  const int column = std::clamp(upperColumn, 1, room);
  const std::size_t upperLength = fittedLength(upper, static_cast<std::size_t>(room - column + 1));
  const std::size_t lowerLength = fittedLength(lower, room);
  if (upperLength > static_cast<std::size_t>(room - column + 1) || lowerLength > room) {
    clearMessageLines();
    setCursor(23, column);
    printTexts(upper);
    endLine();
    setCursor(24, 1);
    printTexts(lower);
    return;
  }
  endMessageEntries();
  rewriteMessageRow(23, column, upper, static_cast<int>(upperLength));
  rewriteMessageRow(24, 1, lower, static_cast<int>(lowerLength));
}

// A message row blanked as printEmptyCells blanks it from column 1, and then `length` characters
// of texts printed from `column` on, where they end before column 79: the row's cells 1..78 as one
// run, with the cursor left after the texts. The message entries hear the blanks and the texts as
// they would one after the other.
void ScreenServices::rewriteMessageRow(int row, int column,
                                       std::initializer_list<std::string_view> texts, int length) {
  constexpr int cells = static_cast<int>(emptyCells.size());
  if (entries_) {
    entries_->blanked(row, 1, cells);
    picture_.writeRowOver(row, column, texts, length, cells);
    if (length > 0) {
      entries_->beforeWriting(row, column, length);
      entries_->written(row, column, writtenCells(row, column, length), graphics());
    }
  } else {
    picture_.writeRowOver(row, column, texts, length, cells);
  }
  moveCursor(row, column + length);
}

void ScreenServices::pause(int steps) {
  const int counted = std::max(steps, 0);
  pauseSteps_ += static_cast<std::uint64_t>(counted);
  terminal_.presentThenPause(picture_, counted);
}

BoardSnapshot& ScreenServices::boardPictureToFill() {
  return picture_.boardToFill();
}

}  // namespace conquest
