#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/observer.hpp"

namespace conquest {

// One line of the message log: a message the game showed on its two message rows, or a heading
// the log puts between them.
struct LogLine {
  enum class Kind { cycle, turn, message };
  Kind kind = Kind::message;
  int cycle = 0;             // the turn cycle it belongs to (0 during the start-up)
  std::optional<Side> side;  // whose turn it belongs to (none during the start-up)
  std::string text;          // a message's text, or the heading's
};

// The message log: every message in the order the game erased it, grouped under a heading for
// each turn cycle and each side's turn. The window's panel, the page's log and the transcript
// file all read it. Its messages are the transcript's entries, never merged, cut or reworded.
class MessageLog final : public Observer {
 public:
  void messageErased(int row, std::string_view text) override;
  void cycleBegins(int cycle) override;
  void turnBegins(Side side) override;
  void gameOver(Side winner, int cycles) override;

  const std::vector<LogLine>& lines() const { return lines_; }
  std::optional<Side> winner() const { return winner_; }
  int cycle() const { return cycle_; }

  // The transcript: one line for each log line, headings starting with "# " (no message of the
  // game does), and a closing summary line once a side has won.
  std::string transcript() const;

 private:
  std::vector<LogLine> lines_;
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
