#include "report/game_follower.hpp"

#include <bit>

#include "game/game.hpp"

namespace conquest {

int GameFollower::countriesOf(Side side) const {
  return std::popcount(countriesOwnedBy(game_.world, side));
}

void GameFollower::recordCounts() {
  CycleCounts counts{cycle_, countriesOf(Side::human), countriesOf(Side::sovietBlock),
                     countriesOf(Side::commonMarket)};
  if (!history_.empty() && history_.back().cycle == cycle_) {
    history_.back() = counts;
  } else {
    history_.push_back(counts);
  }
}

void GameFollower::cycleBegins(int cycle) {
  cycle_ = cycle;
  attack_.reset();  // the board is drawn afresh
  recordCounts();
  changed();
}

void GameFollower::turnBegins(Side side) {
  turn_ = side;
  question_.reset();
  attack_.reset();
  changed();
}

void GameFollower::attackBegins(Side side, int from, int to) {
  question_.reset();
  attack_ = ShownAttack{side, from, to, true};
  changed();
}

void GameFollower::exchange(float, float) {
  changed();  // the armies on the board changed
}

void GameFollower::attackEnds(Side side, int from, int to, AttackEnd) {
  attack_ = ShownAttack{side, from, to, false};
  changed();
}

void GameFollower::countryTaken(int, Side from, Side) {
  if (from == Side::human && countriesOf(Side::human) == 0 && !winner_) humanOut_ = true;
  changed();
}

void GameFollower::troopsMoved(Side, int, int, float) {
  changed();
}

void GameFollower::placed(Side, int, float) {
  changed();
}

void GameFollower::gameOver(Side winner, int cycles) {
  winner_ = winner;
  cycle_ = cycles;
  question_.reset();
  recordCounts();
  changed();
}

void GameFollower::asks(Question question) {
  question_ = question;
  changed();
}

void GameFollower::keyTaken(Key key) {
  // A note lasts until the next key.
  if (!note_.empty()) {
    note_.clear();
    changed();
  }
  if (!question_ || key.code < 'a' || key.code > 'z') return;
  const char letter = static_cast<char>(key.code);
  const char capital = static_cast<char>(letter - 'a' + 'A');
  switch (*question_) {
    case Question::actionMenu:
    case Question::goAgain:
      note_ = std::string("\"") + letter + "\" was ignored: only capitals count (Caps Lock)";
      break;
    case Question::speed:
      if (capital == 'F') note_ = "\"f\" gives the slow game: only a capital F is fast";
      break;
    default:
      break;
  }
  if (!note_.empty()) changed();
}

std::optional<std::string> clickTyping(Question question, int country) {
  if (country < 1 || country > countryCount) return std::nullopt;
  switch (question) {
    case Question::placement:
      return std::to_string(country) + ",";
    case Question::attackTarget:
    case Question::attackSource:
    case Question::moveOrigin:
    case Question::moveDestination:
      return std::to_string(country);
    default:
      return std::nullopt;
  }
}

}  // namespace conquest
