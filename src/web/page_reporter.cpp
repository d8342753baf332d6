#include "web/page_reporter.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(void, conquest_report_line, (int kind, int cycle, int side, const char* text), {
  Module.page.report('line', kind, cycle, side, UTF8ToString(text));
});
EM_JS(void, conquest_report_event, (const char* name, double a, double b, double c, double d), {
  Module.page.report(UTF8ToString(name), a, b, c, d);
});
// clang-format on

namespace conquest {

namespace {

double sideNumber(Side side) {
  return static_cast<double>(static_cast<int>(side));
}

void event(const char* name, double a = 0, double b = 0, double c = 0, double d = 0) {
  conquest_report_event(name, a, b, c, d);
}

}  // namespace

void PageReporter::sendLog() {
  const auto& lines = log_.lines();
  for (; sent_ < lines.size(); ++sent_) {
    const LogLine& line = lines[sent_];
    conquest_report_line(static_cast<int>(line.kind), line.cycle,
                         line.side ? static_cast<int>(*line.side) : -1, line.text.c_str());
  }
}

void PageReporter::messageErased(int, std::string_view) {
  sendLog();
}

void PageReporter::cycleBegins(int cycle) {
  sendLog();
  event("cycleBegins", cycle);
}

void PageReporter::turnBegins(Side side) {
  sendLog();
  event("turnBegins", sideNumber(side));
}

void PageReporter::placed(Side side, int country, float armies) {
  event("placed", sideNumber(side), country, armies);
}

void PageReporter::attackBegins(Side side, int from, int to) {
  event("attackBegins", sideNumber(side), from, to);
}

void PageReporter::exchange(float attackers, float defenders) {
  event("exchange", attackers, defenders);
}

void PageReporter::attackEnds(Side side, int from, int to, AttackEnd end) {
  event("attackEnds", sideNumber(side), from, to, static_cast<int>(end));
}

void PageReporter::countryTaken(int country, Side from, Side by) {
  event("countryTaken", country, sideNumber(from), sideNumber(by));
}

void PageReporter::troopsMoved(Side side, int from, int to, float armies) {
  event("troopsMoved", sideNumber(side), from, to, armies);
}

void PageReporter::gameOver(Side winner, int cycles) {
  sendLog();
  event("gameOver", sideNumber(winner), cycles);
}

void PageReporter::asks(Question question) {
  sendLog();
  event("asks", static_cast<int>(question));
}

}  // namespace conquest
