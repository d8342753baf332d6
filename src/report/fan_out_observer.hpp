/*
 * Lets one reporting game be heard by several listeners, by being an observer itself and passing
 * each call on unchanged. The calls run one after another inside the report, so the game waits
 * until the last listener returns, and an exception from one keeps the report from those after it.
 * With no listeners a report does nothing.
 */
#pragma once

#include <vector>

#include "screen/observer.hpp"

namespace conquest {

// Hands every report to each of several observers, in the order they were added.
class FanOutObserver final : public Observer {
 public:
  // Keeps only the address, so the observer must outlive the reports. One added twice hears
  // everything twice. Adding from inside a report could move the list while it is being walked.
  void add(Observer& observer) { observers_.push_back(&observer); }

  void entryBegins(EntryId entry, int row) override {
    for (Observer* o : observers_) o->entryBegins(entry, row);
  }
  // The observers all get the same view of the text, not a copy; one that keeps the text must copy
  // it.
  void entryChanged(EntryId entry, std::string_view text) override {
    for (Observer* o : observers_) o->entryChanged(entry, text);
  }
  void entryEnds(EntryId entry, std::string_view text) override {
    for (Observer* o : observers_) o->entryEnds(entry, text);
  }
  void cycleBegins(int cycle) override {
    for (Observer* o : observers_) o->cycleBegins(cycle);
  }
  void turnBegins(Side side) override {
    for (Observer* o : observers_) o->turnBegins(side);
  }
  void placed(Side side, int country, float armies) override {
    for (Observer* o : observers_) o->placed(side, country, armies);
  }
  void attackBegins(Side side, int from, int to) override {
    for (Observer* o : observers_) o->attackBegins(side, from, to);
  }
  void exchange(float attackers, float defenders) override {
    for (Observer* o : observers_) o->exchange(attackers, defenders);
  }
  void attackEnds(Side side, int from, int to, AttackEnd end) override {
    for (Observer* o : observers_) o->attackEnds(side, from, to, end);
  }
  void countryTaken(int country, Side from, Side by) override {
    for (Observer* o : observers_) o->countryTaken(country, from, by);
  }
  void troopsMoved(Side side, int from, int to, float armies) override {
    for (Observer* o : observers_) o->troopsMoved(side, from, to, armies);
  }
  void gameOver(Side winner, int cycles) override {
    for (Observer* o : observers_) o->gameOver(winner, cycles);
  }
  void asks(Question question) override {
    for (Observer* o : observers_) o->asks(question);
  }
  void refuses(std::string_view text) override {
    for (Observer* o : observers_) o->refuses(text);
  }

 private:
  // Not owned: destroying the fan-out leaves the observers alive.
  std::vector<Observer*> observers_;
};

}  // namespace conquest
