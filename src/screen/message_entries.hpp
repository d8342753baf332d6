#pragma once

#include <array>
#include <string_view>

#include "screen/geometry.hpp"
#include "screen/observer.hpp"

namespace conquest {

// The messages of the two message rows (23 and 24) of the graphics screen as a player read them,
// one entry each, told to an observer as the screen services write the rows.
//
// An entry begins when a visible character is written into a message row that holds no entry.
// From then on every character written into that row is the entry's, blanks included (an erased
// cell is blanked); cells written before it began are not, even while they still show. It ends
// just before its row is blanked, when a scroll takes it out of the message rows (row 24's entry
// is carried up to row 23 unchanged), or just before a text, a number, a prompt or a typed key's
// echo would write into a cell holding one of its visible characters: that write begins the next
// entry. So a question asked again on its row, or a refusal printed again, is a new entry, and a
// text printed over without blanking is never lost. An entry's text is the cells it wrote, blanks
// stripped at both ends.
class MessageEntries {
 public:
  explicit MessageEntries(Observer& observer) : observer_(observer) {}

  // Before the game writes `count` cells of `row` from `column` on: ends the row's entry if one
  // of them holds a visible character of it.
  void beforeWriting(int row, int column, int count) {
    if (isMessageRow(row)) endIfOverlapped(at(row), column, count);
  }
  // After `characters` were written into `row` from `column` on: the row's entry takes them; on
  // the graphics screen they begin one if the row holds none and one of them is visible.
  void written(int row, int column, std::string_view characters, bool graphics) {
    if (isMessageRow(row)) take(at(row), column, characters, graphics);
  }
  // After `count` cells of `row` from `column` on were blanked (an erase, or the empty cells of a
  // clear): the row's entry, if it holds one, takes the blanks; they begin none.
  void blanked(int row, int column, int count) {
    if (isMessageRow(row) && at(row).id != 0) blank(at(row), column, count);
  }
  // The row is about to be blanked.
  void rowBlanked(int row) {
    if (isMessageRow(row)) end(at(row));
  }
  // The picture is about to scroll up by a row.
  void scrolled();
  // Ends the open entries, row 23 first.
  void endAll();

 private:
  struct Entry {
    EntryId id = 0;  // 0 while the row holds no entry
    // Each cell as the entry wrote it, code 0 as a blank; blanks where it wrote nothing.
    std::array<char, textColumns> cells{};
    // Every visible character of the entry lies in columns first..last (1..80); the bounds are
    // tightened whenever the text is taken.
    int first = textColumns + 1;
    int last = 0;
  };

  static bool isMessageRow(int row) { return row == textRows - 2 || row == textRows - 1; }
  Entry& at(int row) { return rows_[static_cast<std::size_t>(row - (textRows - 2))]; }
  void endIfOverlapped(Entry& entry, int column, int count);
  void take(Entry& entry, int column, std::string_view characters, bool graphics);
  void blank(Entry& entry, int column, int count);
  void end(Entry& entry);
  static std::string_view text(Entry& entry);

  Observer& observer_;
  std::array<Entry, 2> rows_{};  // rows 23 and 24
  EntryId begun_ = 0;
};

}  // namespace conquest
