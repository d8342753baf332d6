// The page's script only carries out what the game's code says: it holds no word of the game (no
// side's name or marker, no question's words, no winner's sentence), no reading of the game's
// memory, no table of the keys a question takes, no country count, no table of scan codes, no
// copy of a command-line check and no number of an enum of the game's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "view/game_view.hpp"
#include "world/side_names.hpp"

namespace conquest {
namespace {

// What a page script holds that belongs to the game, one line each; none for a clean script.
std::vector<std::string> gameMeaningsIn(const std::string& script) {
  std::vector<std::string> found;
  std::vector<std::string> words{"HEAPF32", "\\u0394", "\\u25CA",      "\\u25ca",
                                 "CYCLE",   "WON",     "whole number", "2147483647"};
  for (const SideNames& names : sideNameTable) {
    for (const std::string_view word :
         {names.title, names.heading, names.winner, names.victory, names.turn}) {
      if (word.size() > 0 && word != "*") words.emplace_back(word);
    }
    if (names.marker != "*") words.emplace_back(names.marker);
  }
  for (int q = 0; q <= static_cast<int>(Question::moveCount); ++q) {
    const QuestionLine line = describeQuestion(static_cast<Question>(q));
    words.push_back(line.words);
    for (const KeyWord& key : line.keys) words.push_back(key.label + " " + key.words);
  }
  for (const std::string& word : words) {
    if (script.find(word) != std::string::npos) found.push_back("the word '" + word + "'");
  }
  const struct {
    const char* what;
    std::regex pattern;
  } patterns[] = {
      // Two quoted capital letters in a row: a table of a question's keys.
      {"a table of key letters", std::regex(R"(['"][A-Z]['"]\s*,\s*['"][A-Z]['"])")},
      {"the country count", std::regex(R"(\b43\b)")},
      // A key's name with its scan code, or a code and scan code pair.
      {"a table of scan codes",
       std::regex(
           R"(\b(ArrowUp|ArrowDown|PageUp|PageDown|Home|End|Insert|Delete|F1)\s*:|\[\s*0\s*,\s*[1-9][0-9]*\s*\])")},
      {"a pattern of a command-line check", std::regex(R"(\[0-9\]\{)")},
      // A value of the game's compared with a number: an enum's number (0 and -1 mean none).
      {"an enum's number", std::regex(R"([!=]==?\s*[1-9])")},
  };
  for (const auto& p : patterns) {
    std::smatch match;
    if (std::regex_search(script, match, p.pattern)) {
      found.push_back(std::string(p.what) + " ('" + match.str() + "')");
    }
  }
  return found;
}

TEST(PageScript, TheGuardRefusesEachKindOfGameMeaning) {
  const struct {
    const char* script;
    bool refused;
  } cases[] = {
      {"const pads = ['1', '2', 'F', 'A', 'P', 'M'];", true},
      {"const y = h - row[s + 1] * h / 43;", true},
      {"const keys = { ArrowUp: [0, 72], Home: [0, 71] };", true},
      {"const named = { Enter: [13, 0], Delete: [0, 83] };", true},
      {"if (!/^[0-9]{1,10}$/.test(cycles)) refuse('not a whole number');", true},
      {"if (exit === 2) leave();", true},
      {"const newGame = 0; if (choice == 1) watch();", true},
      {"button.textContent = 'SOVIET BLOCK';", true},
      {"const width = 640; if (w === 0) return; if (key < 0) return false;", false},
      {"if (action.kind === 'typeKeys') typeKeys(action.keys);", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!gameMeaningsIn(c.script).empty(), c.refused) << c.script;
  }
}

TEST(PageScript, HoldsNoMeaningOfTheGame) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CONQUEST_PAGE)) {
    if (entry.path().extension() != ".js") continue;
    std::ifstream in(entry.path());
    ASSERT_TRUE(in) << entry.path();
    std::ostringstream text;
    text << in.rdbuf();
    for (const std::string& found : gameMeaningsIn(text.str())) {
      ADD_FAILURE() << entry.path().filename() << " holds " << found;
    }
    ++files;
  }
  EXPECT_GE(files, 2);  // page.js and panel.js at least
}

}  // namespace
}  // namespace conquest
