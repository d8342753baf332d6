#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/observer.hpp"
#include "world/world.hpp"

namespace conquest {

// One line of the message log: an entry of the game's two message rows, a heading the log puts
// between them, or a note of its own between them on what the game did without a message (a
// computer's placement, an attack broken off, a side left without a country).
struct LogLine {
  enum class Kind { cycle, turn, message, note };
  Kind kind = Kind::message;
  int cycle = 0;             // the turn cycle it belongs to (0 during the start-up)
  std::optional<Side> side;  // whose turn it belongs to (none during the start-up)
  std::string text;          // a message's text so far, or the heading's
  EntryId entry = 0;         // a message's entry; 0 for a heading
  bool open = false;         // a message still being written on its row
  // A message of a computer's attack (its announcement, the counts after each exchange, the
  // conquest), which the note at the attack's end tells whole.
  bool ofComputerAttack = false;
  // A note for a listener alone: a computer's attack told whole at its end, which the eye reads
  // from the attack's messages and the window's panel and the page do not show.
  bool forListeners = false;
  std::uint64_t serial = 0;  // the line's number in the order the lines were added, from 1
};

// Where a transcript goes while it is made (a headless run's --transcript).
class TranscriptSink {
 public:
  virtual void write(std::string_view text) = 0;

 protected:
  ~TranscriptSink() = default;
};

// The message log: every entry of the message rows in the order it began, each shown from its
// first character and followed while it is written (the prompt and what has been typed so far),
// grouped under a heading for each turn cycle and each side's turn, with notes between them of
// what the game did without a message. The window's panel, the page's log and the transcript
// file all read it. Its messages are the transcript's entries, never merged, cut or reworded; an
// entry that ends empty is left out; the notes are the panel's and the page's alone.
class MessageLog final : public Observer {
 public:
  // Reads the owners from `world` to note a side left without a country.
  void watchOwners(const WorldTable& world) { world_ = &world; }

  void entryBegins(EntryId entry, int row) override;
  void entryChanged(EntryId entry, std::string_view text) override;
  void entryEnds(EntryId entry, std::string_view text) override;
  void cycleBegins(int cycle) override;
  void turnBegins(Side side) override;
  void gameOver(Side winner, int cycles) override;
  void placed(Side side, int country, float armies) override;
  void attackBegins(Side side, int from, int to) override;
  void exchange(float attackers, float defenders) override;
  void attackEnds(Side side, int from, int to, AttackEnd end) override;
  void countryTaken(int country, Side from, Side by) override;
  void troopsMoved(Side side, int from, int to, float armies) override;

  // The lines in order; an open message may have an empty text for a moment (all its characters
  // erased), which is not to be shown.
  const std::vector<LogLine>& lines() const { return lines_; }
  // The line of an entry still open, if it is.
  const LogLine* openEntry(EntryId entry) const;
  // Grows with every change of the lines.
  std::uint64_t version() const { return version_; }
  std::optional<Side> winner() const { return winner_; }
  int cycle() const { return cycle_; }

  // The transcript: one line for each heading and message, headings starting with "# " (no
  // message of the game does), and a closing summary line once a side has won.
  std::string transcript() const;

  // From now on each line is written to `sink` as soon as no line before it is still open, and
  // is then dropped: lines() holds only the lines not written yet (the open messages and what
  // came after them), and transcript() their text and the summary. For a run that shows no log
  // (the headless run), so that its memory stays the same however long the game is.
  void streamTranscript(TranscriptSink& sink);

  // From now on the log keeps about the last `lines` lines (never fewer, never more than twice
  // as many), the older ones dropped: for the replay viewer's "messages up to here", which a
  // script of millions of keys would otherwise fill with millions of lines.
  void keepLast(std::size_t lines);

 private:
  // Where an open entry's line is: at most one on each message row.
  struct Open {
    EntryId entry = 0;
    std::size_t line = 0;
  };
  Open* findOpen(EntryId entry);
  void add(LogLine line);
  // A note for everyone, one of a computer's attack for the eye (its listener's note says it), or
  // one for a listener alone.
  enum class NoteFor { everyone, eyeDuringAttack, listeners };
  void note(std::string text, NoteFor reader = NoteFor::everyone);
  void writeCompleteLines();

  // A computer's attack from its beginning to its end (through the move-in of a conquest): its
  // messages are marked, and the note at its end says who attacked what from where with what,
  // how it ended and the counts it left.
  struct ComputerAttack {
    Side side = Side::sovietBlock;
    int from = 0;
    int to = 0;
    std::string target;  // "14, yours"
    float attackers = 0;
    float defenders = 0;
    float lastAttackers = 0;  // the counts the last exchange left
    float lastDefenders = 0;
  };
  std::string attackOpening() const;
  std::optional<ComputerAttack> attack_;

  const WorldTable* world_ = nullptr;
  std::array<bool, 3> outNoted_{};    // by side: its last country taken, and noted
  std::array<bool, 3> worldNoted_{};  // by side: its 43rd country taken, and noted
  std::vector<LogLine> lines_;
  std::uint64_t serial_ = 0;
  std::array<Open, 2> open_{};
  std::uint64_t version_ = 0;
  int cycle_ = 0;
  std::optional<Side> turn_;
  std::optional<Side> winner_;
  int cyclesPlayed_ = 0;
  TranscriptSink* sink_ = nullptr;
  std::size_t kept_ = 0;  // 0: every line
  void dropOldLines();
};

// The name of a side as the log writes it in headings and summaries.
std::string_view sideTitle(Side side);
// Who won, in words: "YOU HAVE WON", "THE SOVIET BLOCK HAS WON", "THE COMMON MARKET HAS WON".
std::string winnerText(Side winner);
// The marker the board draws for a side, as text: "*", "◊" or "Δ" (UTF-8).
std::string_view sideMarker(Side side);
// A number as the log's notes and the panel write it: whole numbers without a fraction ("16",
// "2.5").
std::string numberText(float value);

}  // namespace conquest
