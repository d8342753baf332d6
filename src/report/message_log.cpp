#include "report/message_log.hpp"

#include <bit>
#include <cmath>
#include <cstdio>

#include "world/side_names.hpp"

namespace conquest {

std::string numberText(float value) {
  char buffer[32];
  if (std::isfinite(value) && std::fabs(value) < 1e9f && value == std::nearbyint(value)) {
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
  } else {
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value));
  }
  return buffer;
}

std::string_view sideTitle(Side side) {
  return namesOf(side).title;
}

std::string_view sideMarker(Side side) {
  return namesOf(side).marker;
}

std::string winnerText(Side winner) {
  return std::string(namesOf(winner).winner);
}

namespace {

// After "YOU hold all 43 countries": when the victory is declared, as the turn cycle has it.
std::string_view wholeWorldWords(Side side) {
  switch (side) {
    case Side::human:
      return " hold all 43 countries: the victory is declared when this cycle ends, after your "
             "turn and the SOVIET BLOCK's and the COMMON MARKET's";
    case Side::sovietBlock:
      return " holds all 43 countries: the victory is declared when this cycle ends, after the "
             "COMMON MARKET's turn";
    case Side::commonMarket:
      break;
  }
  return " holds all 43 countries: the victory is declared as the next cycle begins";
}

}  // namespace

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
  LogLine line{LogLine::Kind::message, cycle_, turn_, {}, entry, true};
  line.ofComputerAttack = attack_.has_value();
  add(std::move(line));
}

void MessageLog::add(LogLine line) {
  line.serial = ++serial_;
  lines_.push_back(std::move(line));
  ++version_;
  writeCompleteLines();
  dropOldLines();
}

void MessageLog::keepLast(std::size_t lines) {
  kept_ = lines;
  dropOldLines();
}

// Once there are twice as many lines as are kept, the oldest go, down to those kept (never an
// open message or one after it).
void MessageLog::dropOldLines() {
  if (kept_ == 0 || lines_.size() <= 2 * kept_) return;
  std::size_t dropped = 0;
  while (dropped < lines_.size() - kept_ && !lines_[dropped].open) ++dropped;
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(dropped));
  for (Open& open : open_) {
    if (open.entry != 0) open.line -= dropped;
  }
}

namespace {

// A line of the log as the transcript writes it; nothing for a note or an empty message.
void appendTranscriptLine(std::string& text, const LogLine& line) {
  if (line.kind == LogLine::Kind::note) return;
  if (line.kind == LogLine::Kind::message && line.text.empty()) return;
  if (line.kind != LogLine::Kind::message) text += "# ";
  text += line.text;
  text += '\n';
}

}  // namespace

void MessageLog::streamTranscript(TranscriptSink& sink) {
  sink_ = &sink;
  writeCompleteLines();
}

// The lines before the first open message are final: written to the sink and dropped.
void MessageLog::writeCompleteLines() {
  if (sink_ == nullptr) return;
  std::size_t complete = 0;
  while (complete < lines_.size() && !lines_[complete].open) ++complete;
  if (complete == 0) return;
  std::string text;
  for (std::size_t line = 0; line < complete; ++line) appendTranscriptLine(text, lines_[line]);
  if (!text.empty()) sink_->write(text);
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(complete));
  for (Open& open : open_) {
    if (open.entry != 0) open.line -= complete;
  }
}

void MessageLog::note(std::string text, NoteFor reader) {
  LogLine line{LogLine::Kind::note, cycle_, turn_, std::move(text)};
  line.forListeners = reader == NoteFor::listeners;
  line.ofComputerAttack = reader == NoteFor::eyeDuringAttack;
  add(std::move(line));
}

// A computer's placements are told by nothing else; the human's typed entry is confirmed, as the
// line typed does not say whether it was taken. A computer's leftover pool, put into record 0,
// goes to no country and is not noted. A side places on its reinforce target whoever owns it,
// even with no country left of its own: the note then says whose country grows.
void MessageLog::placed(Side side, int country, float armies) {
  if (country < 1 || country > countryCount) return;
  if (side == Side::human) {
    note(numberText(armies) + " added to " + std::to_string(country));
    return;
  }
  const std::string title(namesOf(side).title);
  const std::optional<Side> owner =
      world_ != nullptr ? sideOf(world_->owner(country)) : std::optional<Side>(side);
  if (owner == side) {
    note(title + " places " + numberText(armies) + " on " + std::to_string(country));
    return;
  }
  const bool out = world_ != nullptr && std::popcount(countriesOwnedBy(*world_, side)) == 0;
  std::string text = title + (out ? ", out of the game, adds " : " adds ") + numberText(armies) +
                     " to " + std::to_string(country);
  if (owner == Side::human) {
    text += ", yours";
  } else if (owner) {
    text.append(", ").append(namesOf(*owner).title).append("'s");
  }
  note(std::move(text));
}

void MessageLog::attackBegins(Side side, int from, int to) {
  if (side == Side::human) return;
  ComputerAttack attack{side, from, to, std::to_string(to)};
  if (world_ != nullptr && from >= 1 && from <= countryCount && to >= 1 && to <= countryCount) {
    attack.attackers = attack.lastAttackers = world_->armies(from);
    attack.defenders = attack.lastDefenders = world_->armies(to);
    if (const std::optional<Side> owner = sideOf(world_->owner(to))) {
      attack.target +=
          *owner == Side::human ? ", yours" : ", " + std::string(namesOf(*owner).title) + "'s";
    }
  }
  attack_ = std::move(attack);
}

void MessageLog::exchange(float attackers, float defenders) {
  if (!attack_) return;
  attack_->lastAttackers = attackers;
  attack_->lastDefenders = defenders;
}

// "SOVIET BLOCK attacks 14, yours, from 13 with 7 against 4"
std::string MessageLog::attackOpening() const {
  std::string text(namesOf(attack_->side).title);
  text += " attacks " + attack_->target +
          (attack_->target.find(',') != std::string::npos ? "," : "") + " from " +
          std::to_string(attack_->from);
  if (world_ != nullptr) {
    text +=
        " with " + numberText(attack_->attackers) + " against " + numberText(attack_->defenders);
  }
  return text;
}

void MessageLog::attackEnds(Side side, int from, int to, AttackEnd end) {
  const std::string attack =
      "the attack from " + std::to_string(from) + " on " + std::to_string(to);
  const std::string who(namesOf(side).title);
  // A computer's attack under way is said by its note for listeners, below.
  const NoteFor reader =
      side != Side::human && attack_ ? NoteFor::eyeDuringAttack : NoteFor::everyone;
  if (end == AttackEnd::brokenOff) {
    note(who + (side == Side::human ? " break off " : " breaks off ") + attack, reader);
  } else if (end == AttackEnd::stalled) {
    note(who + " ends " + attack + ": no exchange changes it", reader);
  } else if (end == AttackEnd::lost && side == Side::human) {
    // "YOU HAVE LOST THE WAR" reads as the end of the game; it is the end of one attack.
    note("YOU lose " + attack + ", and " + std::to_string(from) +
         " with it; the turn ends, the war goes on");
  }
  // A computer's attack is told whole at its end; a conquest once its armies have moved in.
  if (side == Side::human || !attack_ || end == AttackEnd::conquered) return;
  const std::string left =
      numberText(attack_->lastAttackers) + " against " + numberText(attack_->lastDefenders);
  const std::string told =
      attackOpening() + (end == AttackEnd::stalled
                             ? " and stops at " + left + ": no exchange changes it"
                             : " and breaks off at " + left);
  attack_.reset();
  note(told, NoteFor::listeners);
}

void MessageLog::troopsMoved(Side side, int from, int to, float armies) {
  if (!attack_ || side != attack_->side || from != attack_->from || to != attack_->to) return;
  std::string text = attackOpening() + " and takes it: " + numberText(armies) + " move in";
  if (world_ != nullptr && from >= 1 && from <= countryCount) {
    text += ", " + numberText(world_->armies(from)) + " stay on " + std::to_string(from);
  }
  attack_.reset();
  note(std::move(text), NoteFor::listeners);
}

// A side is noted once, when its last country is taken (a country of a code that is no side's
// is reported as the Common Market's, which may hold none already). A side that takes its 43rd
// country is noted once too: the victory waits for the end of the cycle, after the turns still
// due in it.
void MessageLog::countryTaken(int, Side from, Side by) {
  if (world_ == nullptr) return;
  bool& noted = outNoted_[static_cast<std::size_t>(from)];
  if (!noted && std::popcount(countriesOwnedBy(*world_, from)) == 0) {
    noted = true;
    note(std::string(namesOf(from).title) +
         (from == Side::human ? " hold no country any more" : " holds no country any more"));
  }
  bool& whole = worldNoted_[static_cast<std::size_t>(by)];
  if (!whole && std::popcount(countriesOwnedBy(*world_, by)) == countryCount) {
    whole = true;
    note(std::string(namesOf(by).title).append(wholeWorldWords(by)));
  }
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
    writeCompleteLines();
    return;
  }
  // Nothing was left to read: the entry is dropped, and the lines after it move up one.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
  for (Open& other : open_) {
    if (other.entry != 0 && other.line > line) --other.line;
  }
  writeCompleteLines();
}

void MessageLog::cycleBegins(int cycle) {
  cycle_ = cycle;
  attack_.reset();
  turn_.reset();
  add({LogLine::Kind::cycle, cycle_, turn_, "CYCLE " + std::to_string(cycle)});
}

void MessageLog::turnBegins(Side side) {
  turn_ = side;
  attack_.reset();
  // "YOUR TURN (*)", "SOVIET BLOCK (◊)", "COMMON MARKET (Δ)".
  std::string heading(namesOf(side).heading);
  heading += " (";
  heading += sideMarker(side);
  heading += ")";
  add({LogLine::Kind::turn, cycle_, turn_, std::move(heading)});
}

void MessageLog::gameOver(Side winner, int cycles) {
  ++version_;
  winner_ = winner;
  cyclesPlayed_ = cycles;
}

std::string MessageLog::transcript() const {
  std::string text;
  for (const LogLine& line : lines_) appendTranscriptLine(text, line);
  if (winner_) {
    text += "# " + winnerText(*winner_) + " IN CYCLE " + std::to_string(cyclesPlayed_) + "\n";
  }
  return text;
}

}  // namespace conquest
