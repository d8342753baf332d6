#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/world.hpp"

namespace conquest {

// One game of the history: what it was, how it went and every key it took, so that it can be
// shown, counted, replayed and continued.
struct GameEntry {
  // Unique to the game. A game continued later (resumed) keeps its id: its newer entry replaces
  // the older one.
  std::string id;
  // When it began and when it was last played, as UTC in ISO 8601 ("2027-01-03T20:11:35Z"):
  // texts of one format, so that their order is their order in time.
  std::string start;
  std::string end;
  // The number the seed question read (its bits are the generator's state); none when the game
  // was left before a seed was entered.
  std::optional<float> seed;
  // The side that won; none when the game was left (stopped) before a side owned every country.
  std::optional<Side> winner;
  int cycles = 0;    // the turn cycles begun
  std::string keys;  // every key the game took, as a key script
};

// An entry as one JSON object on one line (no line end):
// {"id": ..., "start": ..., "end": ..., "seed": 42 | null, "winner": "human" | "sovietBlock" |
// "commonMarket" | null, "cycles": 12, "keys": "0\nF..."}.
std::string formatEntry(const GameEntry& entry);

// A line of the history read back: the entry, or why it is no entry (it is damaged, or cut off
// by a write that did not end).
struct ParsedEntry {
  std::optional<GameEntry> entry;
  std::string problem;  // when there is no entry
};
ParsedEntry parseEntry(std::string_view line);

// The history in its file's form: entries as JSON lines, each ended by a line end.
struct History {
  // Every game once, in the order in which the games began (games that began at the same moment
  // in the order of the file); an entry that comes again under its id replaces the earlier one.
  std::vector<GameEntry> entries;
  // One line for each line skipped: "line 3: ...". A line that is not a whole entry (damaged, or
  // the last one without its line end, written in part when the writer stopped) is never taken
  // for a game.
  std::vector<std::string> notes;
};
History parseHistory(std::string_view text);

// The JSON lines of `entries`, in their order.
std::string formatHistory(const std::vector<GameEntry>& entries);

}  // namespace conquest
