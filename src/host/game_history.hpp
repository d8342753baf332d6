#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "history/game_entry.hpp"
#include "view/game_view.hpp"

namespace conquest {

// Every game a window plays is kept in the history, beside the last game's file and with the
// same care (a folder of the user's own, no link followed, regular files only, a whole entry or
// none): history.jsonl holds one entry a line (history/game_entry.hpp), each added at once whole
// when a game ends or is left; last-game.json names the game the last game's file holds as it is
// typed (its id, when it began and how many of its keys the history holds), so that a game whose
// program ended without adding its entry (a crash, a killed process) is added from that file by
// the next program that looks. Nothing is
// ever removed but by pruneHistory. Every function takes the path of the last game's file
// (lastGamePath) and says what failed in one line in `error`.

// The history's file, in the last game's folder.
std::string historyPath(const std::string& lastGame);

// The history as it is kept (empty when there is none yet), after adding the game the last
// game's file holds if the history lacks it as it stands.
bool readHistory(const std::string& lastGame, History& history, std::string& error);

// Adds the game the last game's file holds when it has more keys than its entry in the history
// holds: it was left without one. Nothing while a window keeps that file (its game is under way),
// and nothing for a file without last-game.json beside it. A folder that cannot be used is no
// failure here: the last game's file, which a window then cannot keep either, says why.
bool fileUnfiledGame(const std::string& lastGame, std::string& error);

// Keeps the `keep` games that began last and removes the others; `removed` tells how many.
bool pruneHistory(const std::string& lastGame, std::size_t keep, std::size_t& removed,
                  std::string& error);

// The present moment as an entry's time ("2027-01-03T20:11:35Z").
std::string timeNow();

// Keeps the games of one window, one after another.
class HistoryKeeper {
 public:
  explicit HistoryKeeper(std::string lastGame) : lastGame_(std::move(lastGame)) {}

  // A game begins. `inLastGame`: its keys are kept in the last game's file as they are typed
  // (this window holds that file); then `continued` tells that it continues the game the file
  // held (a resumed game keeps its id and its start), and otherwise last-game.json is written
  // for the new game.
  void begins(bool inLastGame, bool continued);
  // The game ended or was left with these keys (a key script's text): its entry is added. A
  // failure is said in one line on standard error (but for a folder that cannot be used, which
  // the last game's file says); play goes on.
  void ends(std::string_view keys);
  // The statistics of the history as it stands, as the end shows them with the luck of the game
  // of these keys, or (no keys) as a game's start shows them; none when the history cannot be
  // read or holds no game.
  StatisticsShown statisticsShown(std::optional<std::string_view> keys) const;

 private:
  std::string lastGame_;
  std::string id_;
  std::string start_;
  bool inLastGame_ = false;
};

}  // namespace conquest
