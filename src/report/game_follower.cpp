#include "report/game_follower.hpp"

#include <bit>
#include <cmath>

#include "game/game.hpp"
#include "screen/number_text.hpp"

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

namespace {

// The questions answered by a typed line rather than by one key.
bool isLineQuestion(Question question) {
  switch (question) {
    case Question::seed:
    case Question::placement:
    case Question::attackTarget:
    case Question::attackSource:
    case Question::moveInCount:
    case Question::moveOrigin:
    case Question::moveDestination:
    case Question::moveCount:
      return true;
    default:
      return false;
  }
}

}  // namespace

void GameFollower::cycleBegins(int cycle) {
  cycle_ = cycle;
  dealt_ = true;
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
  refusal_.clear();
  attack_ = ShownAttack{side, from, to, true, game_.world.armies(from), game_.world.armies(to)};
  changed();
}

void GameFollower::exchange(float attackers, float defenders) {
  if (attack_ && attack_->underWay) {
    attack_->attackers = attackers;
    attack_->defenders = defenders;
  }
  changed();
}

void GameFollower::attackEnds(Side side, int from, int to, AttackEnd) {
  // The ended attack stays shown through its move-in, or until the game goes on to another
  // question, turn or attack.
  const float attackers = attack_ ? attack_->attackers : 0;
  const float defenders = attack_ ? attack_->defenders : 0;
  attack_ = ShownAttack{side, from, to, false, attackers, defenders};
  changed();
}

void GameFollower::countryTaken(int, Side from, Side) {
  if (from == Side::human && countriesOf(Side::human) == 0 && !winner_) humanOut_ = true;
  changed();
}

void GameFollower::troopsMoved(Side, int, int, float) {
  attack_.reset();  // a move-in ends what its attack showed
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
  // The target the human has just chosen is outlined while the source is asked; an attack stays
  // shown through its own questions (go again, the move-in) and no further.
  const bool targetChosen =
      question == Question::attackSource && answered_ == Question::attackTarget;
  if (targetChosen) {
    const float target = std::round(readNumbers(typed_, 1)[0]);
    if (target >= 1 && target <= countryCount) {
      attack_ = ShownAttack{Side::human, 0, static_cast<int>(target), false, 0, 0};
    }
  } else if (question != Question::goAgain && question != Question::moveInCount &&
             question != Question::attackSource) {
    attack_.reset();
  }
  // The start-up asks for any key once, under the tally of the countries just dealt.
  if (question == Question::anyKey) dealt_ = true;
  question_ = question;
  answered_ = question;
  typed_.clear();
  ++asked_;
  changed();
}

void GameFollower::refuses(std::string_view text) {
  refusal_.assign(text);
  ++refusals_;
  changed();
}

void GameFollower::keyTaken(Key key) {
  // A note, and a refusal, last until the next key.
  if (!note_.empty() || !refusal_.empty()) {
    note_.clear();
    refusal_.clear();
    changed();
  }
  // The line being typed, edited as the line input edits it: a printable character is added,
  // Backspace or the left arrow takes the last one back, Escape all of them.
  if (question_ && isLineQuestion(*question_)) {
    if (key.code >= 32 && key.code <= 126) {
      if (typed_.size() < 255) typed_ += static_cast<char>(key.code);  // the line's length
    } else if ((key.code == keys::backspace || (key.code == 0 && key.scan == scancode::left)) &&
               !typed_.empty()) {
      typed_.pop_back();
    } else if (key.code == keys::escape) {
      typed_.clear();  // the line input takes the whole line back
    }
  }
  if (!question_ || key.code < 'a' || key.code > 'z') return;
  const char letter = static_cast<char>(key.code);
  const char capital = static_cast<char>(letter - 'a' + 'A');
  switch (*question_) {
    case Question::actionMenu:
    case Question::goAgain:
      note_ = std::string("\"") + letter + "\" ignored: only capitals count";
      break;
    case Question::speed:
      if (capital == 'F') note_ = "\"f\" is the slow game: only F is fast";
      break;
    default:
      break;
  }
  if (!note_.empty()) changed();
}

}  // namespace conquest
