#pragma once

#include "report/message_log.hpp"
#include "screen/observer.hpp"

namespace conquest {

// The page's listener to the game, told each report after the message log: hands every report to
// the page's panel: the log's headings, each entry as soon as it begins and again each time it
// changes, what the current question accepts, the attack under way, the end of the game.
class PageReporter final : public Observer {
 public:
  explicit PageReporter(const MessageLog& log) : log_(log) {}

  void entryBegins(EntryId entry, int row) override;
  void entryChanged(EntryId entry, std::string_view text) override;
  void entryEnds(EntryId entry, std::string_view text) override;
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

 private:
  // Hands the log's newest line, a heading just added, to the page.
  void sendHeading();

  const MessageLog& log_;
};

}  // namespace conquest
