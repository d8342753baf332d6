#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/observer.hpp"

namespace conquest {

// One line of the message log: an entry of the game's two message rows, or a heading the log
// puts between them.
struct LogLine {
  enum class Kind { cycle, turn, message };
  Kind kind = Kind::message;
  int cycle = 0;             // the turn cycle it belongs to (0 during the start-up)
  std::optional<Side> side;  // whose turn it belongs to (none during the start-up)
  std::string text;          // a message's text so far, or the heading's
  EntryId entry = 0;         // a message's entry; 0 for a heading
  bool open = false;         // a message still being written on its row
};

// The message log: every entry of the message rows in the order it began, each shown from its
// first character and followed while it is written (the prompt and what has been typed so far),
// grouped under a heading for each turn cycle and each side's turn. The window's panel, the
// page's log and the transcript file all read it. Its messages are the transcript's entries,
// never merged, cut or reworded; an entry that ends empty is left out.
class MessageLog final : public Observer {
 public:
  void entryBegins(EntryId entry, int row) override;
  void entryChanged(EntryId entry, std::string_view text) override;
  void entryEnds(EntryId entry, std::string_view text) override;
  void cycleBegins(int cycle) override;
  void turnBegins(Side side) override;
  void gameOver(Side winner, int cycles) override;

  // The lines in order; an open message may have an empty text for a moment (all its characters
  // erased), which is not to be shown.
  const std::vector<LogLine>& lines() const { return lines_; }
  // The line of an entry still open, if it is.
  const LogLine* openEntry(EntryId entry) const;
  // Grows with every change of the lines.
  std::uint64_t version() const { return version_; }
  std::optional<Side> winner() const { return winner_; }
  int cycle() const { return cycle_; }

  // The transcript: one line for each log line, headings starting with "# " (no message of the
  // game does), and a closing summary line once a side has won.
  std::string transcript() const;

 private:
  // Where an open entry's line is: at most one on each message row.
  struct Open {
    EntryId entry = 0;
    std::size_t line = 0;
  };
  Open* findOpen(EntryId entry);

  std::vector<LogLine> lines_;
  std::array<Open, 2> open_{};
  std::uint64_t version_ = 0;
  int cycle_ = 0;
  std::optional<Side> turn_;
  std::optional<Side> winner_;
  int cyclesPlayed_ = 0;
};

// The name of a side as the log writes it in headings and summaries.
std::string_view sideTitle(Side side);
// Who won, in words: "YOU HAVE WON", "THE SOVIET BLOCK HAS WON", "THE COMMON MARKET HAS WON".
std::string winnerText(Side winner);
// The marker the board draws for a side, as text: "*", "◊" or "Δ" (UTF-8).
std::string_view sideMarker(Side side);

}  // namespace conquest
