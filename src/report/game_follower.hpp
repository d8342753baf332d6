#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key.hpp"
#include "screen/observer.hpp"
#include "world/world.hpp"

namespace conquest {

struct Game;

// The countries each side held when a turn cycle began.
struct CycleCounts {
  int cycle = 0;
  int human = 0;
  int soviet = 0;
  int market = 0;
};

// An attack to show on the map and in the panel: a target the human has just chosen (`from` 0
// until the source is chosen too), the attack under way with its counts after the last exchange,
// or the one just ended, shown until the game goes on to something else.
struct ShownAttack {
  Side side = Side::human;
  int from = 0;
  int to = 0;
  bool underWay = true;
  float attackers = 0;  // the counts as the last exchange left them
  float defenders = 0;
};

// What a front end shows beside the picture, besides the message log: the question the game waits
// on, the attack to highlight, the countries per side cycle by cycle, and how the game ended. Built
// from the core's reports and from reading the game's state, never from the picture; the game
// never reads anything back. `version()` changes whenever anything shown may have changed.
class GameFollower final : public Observer {
 public:
  explicit GameFollower(const Game& game) : game_(game) {}

  void cycleBegins(int cycle) override;
  void turnBegins(Side side) override;
  void attackBegins(Side side, int from, int to) override;
  void exchange(float attackers, float defenders) override;
  void attackEnds(Side side, int from, int to, AttackEnd end) override;
  void countryTaken(int country, Side from, Side by) override;
  void troopsMoved(Side side, int from, int to, float armies) override;
  void placed(Side side, int country, float armies) override;
  void gameOver(Side winner, int cycles) override;
  void asks(Question question) override;
  void refuses(std::string_view text) override;

  // Told of every key the game takes, to say when the question ignores a lower-case letter.
  void keyTaken(Key key);

  const Game& game() const { return game_; }
  std::uint64_t version() const { return version_; }
  // The question the game waits on, none while it plays by itself (a computer turn, an attack).
  std::optional<Question> question() const { return question_; }
  std::optional<ShownAttack> attack() const { return attack_; }
  std::optional<Side> turn() const { return turn_; }
  int cycle() const { return cycle_; }
  // The countries have been dealt: the start-up's tally is asked about, or a cycle has begun.
  // Before, the world table's owner codes are no side's yet, whatever they read as.
  bool dealt() const { return dealt_; }
  const std::vector<CycleCounts>& history() const { return history_; }
  std::optional<Side> winner() const { return winner_; }
  // The human owned countries once and owns none now (the powers play on without it).
  bool humanOut() const { return humanOut_; }
  // A note about the last key, such as a lower-case letter the question ignored; empty if none.
  const std::string& note() const { return note_; }
  // Why the last answer was refused ("THAT IS NOT YOUR COUNTRY"), while its question stands;
  // empty if it was not.
  const std::string& refusal() const { return refusal_; }
  // What has been typed so far into the line question the game waits on; empty at a key question.
  const std::string& typed() const { return typed_; }
  // How many questions have been asked and how many answers refused so far: a question asked
  // again, or a refusal repeated, counts anew.
  std::uint64_t questionsAsked() const { return asked_; }
  std::uint64_t refusals() const { return refusals_; }

  // The countries a side owns now.
  int countriesOf(Side side) const;

 private:
  void changed() { ++version_; }
  void recordCounts();

  const Game& game_;
  std::uint64_t version_ = 0;
  std::optional<Question> question_;
  std::optional<ShownAttack> attack_;
  std::optional<Side> turn_;
  int cycle_ = 0;
  bool dealt_ = false;
  std::vector<CycleCounts> history_;
  std::optional<Side> winner_;
  bool humanOut_ = false;
  std::string note_;
  std::string refusal_;
  std::string typed_;                 // the line typed so far at a line question
  std::optional<Question> answered_;  // the question the last keys answered
  std::uint64_t asked_ = 0;
  std::uint64_t refusals_ = 0;
};

}  // namespace conquest
