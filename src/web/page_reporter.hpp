#pragma once

#include <cstddef>

#include "report/message_log.hpp"
#include "screen/observer.hpp"

namespace conquest {

// The page's listener to the game, told each report after the message log: hands every report to
// the page's panel: the log's new lines, what the current question accepts, the attack under way,
// the end of the game.
class PageReporter final : public Observer {
 public:
  explicit PageReporter(const MessageLog& log) : log_(log) {}

  void messageErased(int row, std::string_view text) override;
  void cycleBegins(int cycle) override;
  void turnBegins(Side side) override;
  void placed(Side side, int country, float armies) override;
  void attackBegins(Side side, int from, int to) override;
  void exchange(float attackers, float defenders) override;
  void attackEnds(Side side, int from, int to, AttackEnd end) override;
  void countryTaken(int country, Side from, Side by) override;
  void troopsMoved(Side side, int from, int to, float armies) override;
  void gameOver(Side winner, int cycles) override;
  void asks(Question question) override;

  // Hands the log lines not yet shown to the page (also the last ones, when the run stops).
  void sendLog();

 private:
  const MessageLog& log_;
  std::size_t sent_ = 0;
};

}  // namespace conquest
