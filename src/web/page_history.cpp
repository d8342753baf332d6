// Functions the page's history script calls (page/history.js): a game's entry made from its keys,
// and the statistics of the page's history, by the same code as the window's (src/history), so
// the page holds no copy of the entry's format or of the statistics; and the statistics' key and
// button (page/statistics.js), each answering with the statistics as the mid-end describes them
// now (midend/statistics_view.hpp), so the script draws what the mid-end says.

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "history/game_entry.hpp"
#include "history/game_summary.hpp"
#include "history/statistics.hpp"
#include "history/statistics_words.hpp"
#include "session/key_script.hpp"
#include "web/handed_back.hpp"
#include "web/page_midend.hpp"

using conquest::handedBack;

extern "C" {

// The entry of the game whose keys (a key script) are `keys`, as one JSON line without its line
// end; empty for no keys or keys that are no key script.
EMSCRIPTEN_KEEPALIVE const char* conquest_history_entry(const char* id, const char* start,
                                                        const char* end, const char* keys) {
  conquest::GameEntry entry;
  entry.id = id;
  entry.start = start;
  entry.end = end;
  entry.keys = keys;
  try {
    const std::vector<conquest::Key> parsed = conquest::parseKeyScript(entry.keys);
    if (parsed.empty()) return handedBack({});
    const conquest::GameSummary summary = conquest::summarizeGame(parsed);
    entry.seed = summary.seed;
    entry.winner = summary.winner;
    entry.cycles = summary.cycles;
  } catch (const conquest::KeyScriptError&) {
    return handedBack({});
  }
  return handedBack(conquest::formatEntry(entry));
}

// The page's history `history` (JSON lines), this game (its keys, `keys`) added, is known at the
// end of the game: the mid-end shows its statistics with the end. Returns the lines shown.
EMSCRIPTEN_KEEPALIVE const char* conquest_history_known(const char* history, const char* keys) {
  conquest::MidEnd* midEnd = conquest::servedMidEnd();
  if (midEnd == nullptr) return handedBack("[]");
  conquest::DiceLuck luck;
  try {
    luck = conquest::summarizeGame(conquest::parseKeyScript(keys)).luck;
  } catch (const conquest::KeyScriptError&) {
    // No key script: no battles to weigh.
  }
  const conquest::Statistics statistics =
      conquest::computeStatistics(conquest::parseHistory(history).entries);
  midEnd->statisticsKnown({conquest::statisticsWords(statistics, luck), statistics.finishedGames});
  const conquest::Description& shown = midEnd->describe();
  return handedBack(
      nlohmann::json(shown.game.end ? shown.game.end->statistics.lines : std::vector<std::string>())
          .dump());
}

// The page's history `history` (JSON lines) to show on request: {"statistics": [lines of words],
// "games": [{"words", "keys"}, ...] in the order they began, "chart": [{"won", "cycles"}, ...] of
// the finished games}.
EMSCRIPTEN_KEEPALIVE const char* conquest_history_view(const char* history) {
  const conquest::History read = conquest::parseHistory(history);
  const conquest::Statistics statistics = conquest::computeStatistics(read.entries);
  nlohmann::json games = nlohmann::json::array();
  for (const conquest::GameEntry& entry : read.entries) {
    games.push_back({{"words", conquest::entryWords(entry)}, {"keys", entry.keys}});
  }
  nlohmann::json chart = nlohmann::json::array();
  for (const conquest::FinishedGame& game : statistics.finishedGames) {
    chart.push_back({{"won", game.won}, {"cycles", game.cycles}});
  }
  return handedBack(nlohmann::json{
      {"statistics", conquest::statisticsWords(statistics, std::nullopt)},
      {"games", games},
      {"chart", chart}}.dump());
}

// The statistics of the history `history` (JSON lines) as one JSON object.
EMSCRIPTEN_KEEPALIVE const char* conquest_history_statistics(const char* history) {
  return handedBack(conquest::formatStatistics(
      conquest::computeStatistics(conquest::parseHistory(history).entries)));
}

// Whether a key pressed (its one-character name) with these modifiers is the statistics' key.
EMSCRIPTEN_KEEPALIVE int conquest_is_statistics_key(const char* name, int control, int alt) {
  const std::string letter(name);
  return letter.size() == 1 && conquest::isStatisticsKey(letter[0], control != 0, alt != 0,
                                                         conquest::AdviceModifier::alt);
}

// The statistics' key or button: the statistics as shown now, or null before the game.
EMSCRIPTEN_KEEPALIVE const char* conquest_statistics_key() {
  conquest::MidEnd* midEnd = conquest::servedMidEnd();
  if (midEnd == nullptr) return handedBack("null");
  midEnd->statisticsKey();
  return handedBack(conquest::statisticsViewJson(midEnd->describe().statistics).dump());
}
}
