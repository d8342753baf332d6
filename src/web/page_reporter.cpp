#include "web/page_reporter.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(void, conquest_report_line, (int kind, int cycle, int side, const char* text, double entry), {
  Module.page.report('line', kind, cycle, side, UTF8ToString(text), entry);
});
EM_JS(void, conquest_report_entry, (const char* name, double entry, const char* text, int length), {
  Module.page.report(UTF8ToString(name), entry, UTF8ToString(text, length));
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

void sendLine(const LogLine& line) {
  conquest_report_line(static_cast<int>(line.kind), line.cycle,
                       line.side ? static_cast<int>(*line.side) : -1, line.text.c_str(),
                       static_cast<double>(line.entry));
}

void sendEntry(const char* name, EntryId entry, std::string_view text) {
  conquest_report_entry(name, static_cast<double>(entry), text.data(),
                        static_cast<int>(text.size()));
}

}  // namespace

void PageReporter::sendHeading() {
  if (!log_.lines().empty()) sendLine(log_.lines().back());
}

void PageReporter::entryBegins(EntryId entry, int) {
  if (const LogLine* line = log_.openEntry(entry)) sendLine(*line);
}

void PageReporter::entryChanged(EntryId entry, std::string_view) {
  if (const LogLine* line = log_.openEntry(entry)) sendEntry("entryChanged", entry, line->text);
}

// The log has closed the entry, or dropped it when it ended empty.
void PageReporter::entryEnds(EntryId entry, std::string_view text) {
  sendEntry("entryEnds", entry, text);
}

void PageReporter::cycleBegins(int cycle) {
  sendHeading();
  event("cycleBegins", cycle);
}

void PageReporter::turnBegins(Side side) {
  sendHeading();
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
  event("gameOver", sideNumber(winner), cycles);
}

void PageReporter::asks(Question question) {
  event("asks", static_cast<int>(question));
}

}  // namespace conquest
