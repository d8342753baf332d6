#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "screen/screen.hpp"
#include "support/scripted_terminal.hpp"

namespace conquest {
namespace {

using test::ScriptedTerminal;

// Writes down each entry's beginning ("+1@23": entry 1 on row 23) and end ("-1 TEXT"), and keeps
// the text each open entry was last told.
class EntryRecorder final : public Observer {
 public:
  void entryBegins(EntryId entry, int row) override {
    events.push_back("+" + std::to_string(entry) + "@" + std::to_string(row));
    open[entry];
  }
  void entryChanged(EntryId entry, std::string_view text) override {
    if (open.count(entry) == 0) events.push_back("changed " + std::to_string(entry) + " unopened");
    open[entry] = text;
  }
  void entryEnds(EntryId entry, std::string_view text) override {
    events.push_back("-" + std::to_string(entry) + " " + std::string(text));
    open.erase(entry);
  }
  std::vector<std::string> events;
  std::map<EntryId, std::string> open;
};

// A terminal that notes what the open entries hold each time the game waits for a key.
class NotingTerminal final : public ScriptedTerminal {
 public:
  NotingTerminal(std::string_view keys, const EntryRecorder& recorder)
      : ScriptedTerminal(keys), recorder_(recorder) {}
  Key waitKey() override {
    std::string texts;
    for (const auto& [entry, text] : recorder_.open) texts += text + "|";
    seen.push_back(texts);
    return ScriptedTerminal::waitKey();
  }
  std::vector<std::string> seen;

 private:
  const EntryRecorder& recorder_;
};

struct Case {
  const char* name;
  const char* keys;
  std::function<void(ScreenServices&)> play;  // on the graphics screen; the run stops after it
  std::vector<std::string> events;
};

void print(ScreenServices& s, int row, int column, std::string_view text) {
  s.setCursor(row, column);
  s.printText(text);
}

const Case cases[] = {
    {"a refusal printed again on its row is logged each time",
     "",
     [](ScreenServices& s) {
       print(s, 24, 1, "THAT IS NOT YOUR COUNTRY      ");
       print(s, 24, 1, "THAT IS NOT YOUR COUNTRY      ");
     },
     {"+1@24", "-1 THAT IS NOT YOUR COUNTRY", "+2@24", "-2 THAT IS NOT YOUR COUNTRY"}},
    {"a question asked again on its row is a new entry",
     "22\n30\n",
     [](ScreenServices& s) {
       s.setCursor(23, 1);
       s.lineInput("ATTACK WHO", 1);
       s.setCursor(23, 1);
       s.lineInput("FROM WHICH OF YOUR COUNTRIES", 1);
     },
     {"+1@23", "-1 ATTACK WHO? 22", "+2@23", "-2 FROM WHICH OF YOUR COUNTRIES? 30"}},
    {"Backspace and Escape blank what they erase",
     "5\b4\n12\x1b"
     "3\n",
     [](ScreenServices& s) {
       s.setCursor(23, 1);
       s.lineInput("HOW MANY", 1);
       s.setCursor(23, 40);
       s.lineInput("AND", 1);
     },
     {"+1@23", "-1 HOW MANY? 4" + std::string(28, ' ') + "AND? 3"}},
    {"text written over an entry's blanks or beside it is the entry's",
     "",
     [](ScreenServices& s) {
       print(s, 23, 1, "YOU HAVE ");
       s.printNumber(4);
       print(s, 23, 4, "*");
     },
     {"+1@23", "-1 YOU*HAVE  4"}},
    {"cells written before an entry began are not its",
     "",
     [](ScreenServices& s) {
       print(s, 24, 1, "HELLO WORLD");
       print(s, 24, 1, "HI");
     },
     {"+1@24", "-1 HELLO WORLD", "+2@24", "-2 HI"}},
    {"a typed key's echo over an entry begins the next",
     "12345678\n",
     [](ScreenServices& s) {
       print(s, 23, 10, "TAIL");
       s.setCursor(23, 1);
       s.lineInput("ASK", 1);
     },
     {"+1@23", "-1 ASK? 1234TAIL", "+2@23", "-2 5678"}},
    {"a scroll ends row 23's entry and carries row 24's up unchanged",
     "",
     [](ScreenServices& s) {
       print(s, 23, 1, "FIRST");
       print(s, 24, 1, "SECOND");
       s.endLine();
       s.printText("THIRD");
       print(s, 23, 10, "MORE");  // still the carried entry's row
     },
     {"+1@23", "+2@24", "-1 FIRST", "+3@24", "-2 SECOND   MORE", "-3 THIRD"}},
    {"an entry erased to nothing ends empty",
     "5\b\n",
     [](ScreenServices& s) {
       s.setCursor(23, 79);
       s.lineInput("", 1);  // "? " fills the row: the key goes to row 24 and the Enter scrolls
     },
     {"+1@23", "+2@24", "-1 ?", "-2 "}},
    {"at the stop row 23's entry ends first",
     "",
     [](ScreenServices& s) {
       print(s, 24, 1, "LOWER");
       print(s, 23, 1, "UPPER");
     },
     {"+1@24", "+2@23", "-2 UPPER", "-1 LOWER"}},
    {"clearing a row ends its entry",
     "",
     [](ScreenServices& s) {
       print(s, 23, 1, "UP");
       print(s, 24, 1, "DOWN");
       s.clearStatusLine();
       print(s, 24, 1, "AGAIN");
       s.clearMessageLines();
       print(s, 24, 1, "LAST");
       s.clearScreen();
     },
     {"+1@23", "+2@24", "-2 DOWN", "+3@24", "-1 UP", "-3 AGAIN", "+4@24", "-4 LAST"}},
    {"only the graphics screen's message rows make entries",
     "",
     [](ScreenServices& s) {
       print(s, 12, 1, "NOT A MESSAGE ROW");
       s.restoreDisplay();
       print(s, 24, 1, "TEXT SCREEN");
     },
     {}},
    {"blanks alone begin no entry",
     "",
     [](ScreenServices& s) {
       print(s, 24, 1, "     ");
       s.clearMessageLines();
     },
     {}},
};

TEST(MessageEntries, FollowTheRowsAsThePlayerSawThem) {
  for (const Case& c : cases) {
    EntryRecorder recorder;
    ScriptedTerminal terminal(c.keys);
    ScreenServices screen(terminal, &recorder);
    screen.enterGraphicsScreen();
    c.play(screen);
    screen.endMessageEntries();
    EXPECT_EQ(recorder.events, c.events) << c.name;
    EXPECT_TRUE(recorder.open.empty()) << c.name;
  }
}

// Each wait for a key finds the question, and what has been typed so far, in an open entry.
TEST(MessageEntries, AnOpenEntryHoldsWhatHasBeenTypedSoFar) {
  EntryRecorder recorder;
  NotingTerminal terminal("2\b22\n", recorder);
  ScreenServices screen(terminal, &recorder);
  screen.enterGraphicsScreen();
  screen.setCursor(23, 1);
  screen.lineInput("ATTACK WHO", 1);
  EXPECT_EQ(terminal.seen,
            (std::vector<std::string>{"ATTACK WHO?|", "ATTACK WHO? 2|", "ATTACK WHO?|",
                                      "ATTACK WHO? 2|", "ATTACK WHO? 22|"}));
}

// A text longer than the rest of the row starts on the next one, and what passes column 80 of
// row 24 goes on after a scroll: each row's part is an entry, the first carried up to row 23.
TEST(MessageEntries, AWrappedTextIsAnEntryOnEachRow) {
  EntryRecorder recorder;
  ScriptedTerminal terminal;
  ScreenServices screen(terminal, &recorder);
  screen.enterGraphicsScreen();
  screen.setCursor(23, 1);
  const std::string dashes(72, '-');
  screen.printText(dashes + " ROW 24 THEN ROW 24 AGAIN");
  screen.endMessageEntries();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"+1@24", "+2@24", "-1 " + dashes + " ROW 24",
                                                       "-2 THEN ROW 24 AGAIN"}));
}

}  // namespace
}  // namespace conquest
