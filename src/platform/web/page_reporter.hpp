#pragma once

#include <cstddef>

#include "platform/message_log.hpp"
#include "screen/observer.hpp"

namespace conquest {

// The page's listener to the game: keeps the message log (the transcript of a headless run) and,
// while the game is played on the page, hands every report to the page's panel: the log's new
// lines, what the current question accepts, the attack under way, the end of the game.
class PageReporter final : public Observer {
 public:
  explicit PageReporter(bool live) : live_(live) {}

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

  const MessageLog& log() const { return log_; }
  // Hands the log lines not yet shown to the page (also the last ones, when the run stops).
  void sendLog();

 private:
  void event(const char* name, double a = 0, double b = 0, double c = 0, double d = 0);

  MessageLog log_;
  std::size_t sent_ = 0;
  bool live_;
};

}  // namespace conquest
