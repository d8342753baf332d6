#include "report/message_log.hpp"

namespace conquest {

std::string_view sideTitle(Side side) {
  switch (side) {
    case Side::human:
      return "YOU";
    case Side::sovietBlock:
      return "SOVIET BLOCK";
    case Side::commonMarket:
      break;
  }
  return "COMMON MARKET";
}

std::string_view sideMarker(Side side) {
  switch (side) {
    case Side::human:
      return "*";
    case Side::sovietBlock:
      return "\u25CA";  // the diamond
    case Side::commonMarket:
      break;
  }
  return "\u0394";  // the triangle
}

std::string winnerText(Side winner) {
  if (winner == Side::human) return "YOU HAVE WON";
  return std::string("THE ").append(sideTitle(winner)).append(" HAS WON");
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
  std::string heading(side == Side::human ? "YOUR TURN" : sideTitle(side));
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
