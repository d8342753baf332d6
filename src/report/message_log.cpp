#include "report/message_log.hpp"

#include "world/side_names.hpp"

namespace conquest {

std::string_view sideTitle(Side side) {
  return namesOf(side).title;
}

std::string_view sideMarker(Side side) {
  return namesOf(side).marker;
}

std::string winnerText(Side winner) {
  return std::string(namesOf(winner).winner);
}

MessageLog::Open* MessageLog::findOpen(EntryId entry) {
  for (Open& open : open_) {
    if (open.entry == entry && entry != 0) return &open;
  }
  return nullptr;
}

const LogLine* MessageLog::openEntry(EntryId entry) const {
  for (const Open& open : open_) {
    if (open.entry == entry && entry != 0) return &lines_[open.line];
  }
  return nullptr;
}

void MessageLog::entryBegins(EntryId entry, int /*row*/) {
  // The message rows hold two entries at most; a slot is free again once its entry ended.
  Open* slot = nullptr;
  for (Open& open : open_) {
    if (open.entry == 0) {
      slot = &open;
      break;
    }
  }
  if (slot == nullptr) return;  // never: the core ends an entry before its row's next begins
  *slot = {entry, lines_.size()};
  lines_.push_back({LogLine::Kind::message, cycle_, turn_, {}, entry, true});
  ++version_;
}

void MessageLog::entryChanged(EntryId entry, std::string_view text) {
  Open* open = findOpen(entry);
  if (open == nullptr) return;
  lines_[open->line].text.assign(text);
  ++version_;
}

void MessageLog::entryEnds(EntryId entry, std::string_view text) {
  Open* open = findOpen(entry);
  if (open == nullptr) return;
  const std::size_t line = open->line;
  open->entry = 0;
  ++version_;
  if (!text.empty()) {
    lines_[line].text.assign(text);
    lines_[line].open = false;
    return;
  }
  // Nothing was left to read: the entry is dropped, and the lines after it move up one.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
  for (Open& other : open_) {
    if (other.entry != 0 && other.line > line) --other.line;
  }
}

void MessageLog::cycleBegins(int cycle) {
  cycle_ = cycle;
  turn_.reset();
  lines_.push_back({LogLine::Kind::cycle, cycle_, turn_, "CYCLE " + std::to_string(cycle)});
  ++version_;
}

void MessageLog::turnBegins(Side side) {
  turn_ = side;
  // "YOUR TURN (*)", "SOVIET BLOCK (◊)", "COMMON MARKET (Δ)".
  std::string heading(namesOf(side).heading);
  heading += " (";
  heading += sideMarker(side);
  heading += ")";
  lines_.push_back({LogLine::Kind::turn, cycle_, turn_, std::move(heading)});
  ++version_;
}

void MessageLog::gameOver(Side winner, int cycles) {
  ++version_;
  winner_ = winner;
  cyclesPlayed_ = cycles;
}

std::string MessageLog::transcript() const {
  std::string text;
  for (const LogLine& line : lines_) {
    if (line.kind == LogLine::Kind::message && line.text.empty()) continue;
    if (line.kind != LogLine::Kind::message) text += "# ";
    text += line.text;
    text += '\n';
  }
  if (winner_) {
    text += "# " + winnerText(*winner_) + " IN CYCLE " + std::to_string(cyclesPlayed_) + "\n";
  }
  return text;
}

}  // namespace conquest
