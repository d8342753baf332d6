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

void MessageLog::messageErased(int /*row*/, std::string_view text) {
  lines_.push_back({LogLine::Kind::message, cycle_, turn_, std::string(text)});
}

void MessageLog::cycleBegins(int cycle) {
  cycle_ = cycle;
  turn_.reset();
  lines_.push_back({LogLine::Kind::cycle, cycle_, turn_, "CYCLE " + std::to_string(cycle)});
}

void MessageLog::turnBegins(Side side) {
  turn_ = side;
  // "YOUR TURN (*)", "SOVIET BLOCK (◊)", "COMMON MARKET (Δ)".
  std::string heading(namesOf(side).heading);
  heading += " (";
  heading += sideMarker(side);
  heading += ")";
  lines_.push_back({LogLine::Kind::turn, cycle_, turn_, std::move(heading)});
}

void MessageLog::gameOver(Side winner, int cycles) {
  winner_ = winner;
  cyclesPlayed_ = cycles;
}

std::string MessageLog::transcript() const {
  std::string text;
  for (const LogLine& line : lines_) {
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
