#include "screen/message_entries.hpp"

#include <algorithm>

namespace conquest {

namespace {

// Blanks are spaces and cells of code 0, which show nothing.
bool visible(char c) {
  return c != ' ' && c != '\0';
}

}  // namespace

void MessageEntries::endIfOverlapped(Entry& entry, int column, int count) {
  if (entry.id == 0) return;
  // Most writes go on to the right of what the entry holds, or start a row it already left.
  const int from = std::max(column, entry.first);
  const int to = std::min(column + count - 1, entry.last);
  for (int c = from; c <= to; ++c) {
    if (visible(entry.cells[static_cast<std::size_t>(c - 1)])) {
      end(entry);
      return;
    }
  }
}

void MessageEntries::take(Entry& entry, int column, std::string_view characters, bool graphics) {
  // The screen services write only inside the row; anything else is cut at its edges.
  if (column < 1 || column > textColumns) return;
  characters = characters.substr(0, static_cast<std::size_t>(textColumns - column + 1));
  const std::size_t size = characters.size();
  std::size_t firstVisible = 0;
  while (firstVisible < size && !visible(characters[firstVisible])) ++firstVisible;
  if (entry.id == 0) {
    if (!graphics || firstVisible == size) return;
    entry.id = ++begun_;
    entry.cells.fill(' ');
    entry.first = textColumns + 1;
    entry.last = 0;
    const int row = static_cast<int>(&entry - rows_.data()) + (textRows - 2);
    observer_.entryBegins(entry.id, row);
  }
  // Code 0 is kept as a blank. One pass of a few dozen characters: no call and no string
  // instruction, whose start-up costs more than such a copy.
  char* cells = entry.cells.data() + (column - 1);
  for (std::size_t i = 0; i < size; ++i) {
    const char c = characters[i];
    cells[i] = c == '\0' ? ' ' : c;
  }
  if (firstVisible < size) {
    std::size_t lastVisible = size - 1;
    while (!visible(characters[lastVisible])) --lastVisible;
    entry.first = std::min(entry.first, column + static_cast<int>(firstVisible));
    entry.last = std::max(entry.last, column + static_cast<int>(lastVisible));
  }
  observer_.entryChanged(entry.id, text(entry));
}

void MessageEntries::blank(Entry& entry, int column, int count) {
  const int from = std::max(column, 1);
  const int to = std::min(column + count - 1, textColumns);
  if (from > to) return;
  std::fill(entry.cells.begin() + (from - 1), entry.cells.begin() + to, ' ');
  observer_.entryChanged(entry.id, text(entry));
}

std::string_view MessageEntries::text(Entry& entry) {
  while (entry.first <= entry.last && entry.cells[static_cast<std::size_t>(entry.first - 1)] == ' ')
    ++entry.first;
  while (entry.last >= entry.first && entry.cells[static_cast<std::size_t>(entry.last - 1)] == ' ')
    --entry.last;
  if (entry.first > entry.last) return {};
  return {entry.cells.data() + (entry.first - 1),
          static_cast<std::size_t>(entry.last - entry.first + 1)};
}

void MessageEntries::end(Entry& entry) {
  if (entry.id == 0) return;
  const EntryId id = entry.id;
  entry.id = 0;
  observer_.entryEnds(id, text(entry));
}

void MessageEntries::scrolled() {
  end(rows_[0]);
  rows_[0] = rows_[1];
  rows_[1].id = 0;
}

void MessageEntries::endAll() {
  if (rows_[0].id != 0) end(rows_[0]);
  if (rows_[1].id != 0) end(rows_[1]);
}

}  // namespace conquest
