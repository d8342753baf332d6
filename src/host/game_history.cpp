#include "host/game_history.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "history/game_summary.hpp"
#include "history/statistics_words.hpp"
#include "host/state_folder.hpp"
#include "host/stoppable_io.hpp"
#include "session/error_text.hpp"
#include "session/key_script.hpp"

namespace conquest {

namespace {

constexpr const char* historyName = "history.jsonl";
constexpr const char* currentName = "last-game.json";

std::string fileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::string timeText(std::time_t seconds) {
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// A new game's id: the moment it began to the millisecond, and the program's process.
std::string newId() {
  const auto now = std::chrono::system_clock::now();
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
  std::string text = timeText(seconds);
  // Games begun in one millisecond by one process (a new game at once after the last) are told
  // apart by the process's count of games begun after the first.
  static std::atomic<unsigned> begun{0};
  const unsigned before = begun.fetch_add(1);
  char fraction[48];
  if (before == 0) {
    std::snprintf(fraction, sizeof fraction, ".%03dZ-%ld", static_cast<int>(milliseconds % 1000),
                  static_cast<long>(::getpid()));
  } else {
    std::snprintf(fraction, sizeof fraction, ".%03dZ-%ld-%u", static_cast<int>(milliseconds % 1000),
                  static_cast<long>(::getpid()), before);
  }
  text.pop_back();  // the "Z", which comes after the fraction
  return text + fraction;
}

// An entry made from a game's keys played out again, with its id and times.
GameEntry entryOf(std::string id, std::string start, std::string end, std::string keys) {
  const GameSummary summary = summarizeGame(parseKeyScript(keys));
  GameEntry entry;
  entry.id = std::move(id);
  entry.start = std::move(start);
  entry.end = std::move(end);
  entry.seed = summary.seed;
  entry.winner = summary.winner;
  entry.cycles = summary.cycles;
  entry.keys = std::move(keys);
  return entry;
}

// Adds `entry` to the history in the open, locked folder: one write of the whole line; a line
// that a stopped writer left without its line end is ended first, so that it stays a line of its
// own; a line written in part is cut off again.
bool append(const StateFolder& folder, const GameEntry& entry, std::string& error) {
  const int fd = folder.openFile(historyName, O_RDWR | O_CREAT | O_APPEND, error);
  if (fd < 0) return false;
  struct stat status {};
  bool done = ::fstat(fd, &status) == 0;
  if (done && status.st_size > 0) {
    char last = '\n';
    done = ::pread(fd, &last, 1, status.st_size - 1) == 1;
    if (done && last != '\n') done = writeWhole(fd, "\n");
    if (done) done = ::fstat(fd, &status) == 0;
  }
  const std::string line = formatEntry(entry) + "\n";
  if (done) done = writeWhole(fd, line);
  const int failure = errno;
  if (!done && ::ftruncate(fd, status.st_size) != 0) {
    // Nothing more can be done: the failure is reported all the same.
  }
  ::close(fd);
  if (!done) error = std::string("cannot add to ") + historyName + ": " + errorText(failure);
  return done;
}

bool openFolder(const std::string& lastGame, bool make, StateFolder& folder, std::string& error,
                bool& missing) {
  if (lastGame.empty()) {
    error = "there is no state folder";
    return false;
  }
  if (!folder.open(lastGame, make, error, &missing)) return false;
  return folder.lock(error);
}

bool readEntries(const StateFolder& folder, History& history, std::string& error) {
  std::string text;
  if (!folder.readFile(historyName, text, error)) {
    if (errno != ENOENT) return false;
    text.clear();
  }
  history = parseHistory(text);
  return true;
}

// What last-game.json says of the game in the last game's file: its id, when it began, and how
// many of its keys its entry in the history holds.
struct CurrentGame {
  std::string id;
  std::string start;
  std::size_t keysFiled = 0;
};

std::optional<CurrentGame> readCurrent(const StateFolder& folder) {
  std::string text, error;
  if (!folder.readFile(currentName, text, error)) return std::nullopt;
  const nlohmann::json named = nlohmann::json::parse(text, nullptr, false);
  if (!named.is_object() || !named.value("id", nlohmann::json()).is_string() ||
      !named.value("start", nlohmann::json()).is_string()) {
    return std::nullopt;
  }
  CurrentGame current{named["id"].get<std::string>(), named["start"].get<std::string>()};
  const nlohmann::json filed = named.value("keysFiled", nlohmann::json());
  if (filed.is_number_unsigned()) current.keysFiled = filed.get<std::size_t>();
  return current;
}

bool writeCurrent(const StateFolder& folder, const CurrentGame& current, std::string& error) {
  const nlohmann::json named = {
      {"id", current.id}, {"start", current.start}, {"keysFiled", current.keysFiled}};
  return folder.replaceFile(currentName, named.dump() + "\n", error);
}

// Adds the entry of the game in the last game's file, and notes in last-game.json that its keys
// are filed (a later entry under the same id replaces this one, so a note lost to a crash only
// adds the same game again).
bool fileCurrent(const StateFolder& folder, CurrentGame current, const GameEntry& entry,
                 std::size_t keys, std::string& error) {
  if (!append(folder, entry, error)) return false;
  current.keysFiled = keys;
  return writeCurrent(folder, current, error);
}

// In the open, locked folder: the game in the last game's file, when it has keys that its entry
// does not hold and no window is playing it.
bool fileUnfiled(const StateFolder& folder, const std::string& lastGame, std::string& error) {
  const std::optional<CurrentGame> current = readCurrent(folder);
  if (!current) return true;  // no game named: nothing to add
  const int fd = folder.openFile(fileName(lastGame), O_RDONLY, error);
  if (fd < 0) return errno == ENOENT;
  // A window keeps the file locked while its game is under way.
  struct stat status {};
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 || ::fstat(fd, &status) != 0) {
    ::close(fd);
    return true;
  }
  std::vector<Key> keys;
  std::string keysError;
  if (!loadKeyScript(fd, lastGame, keys, keysError) || keys.size() <= current->keysFiled) {
    return true;
  }
  std::string text;
  for (const Key key : keys) text += formatKey(key);
  return fileCurrent(folder, *current,
                     entryOf(current->id, current->start, timeText(status.st_mtime), text),
                     keys.size(), error);
}

}  // namespace

std::string historyPath(const std::string& lastGame) {
  return (std::filesystem::path(lastGame).parent_path() / historyName).string();
}

std::string timeNow() {
  return timeText(std::time(nullptr));
}

bool readHistory(const std::string& lastGame, History& history, std::string& error) {
  StateFolder folder;
  bool missing = false;
  if (!openFolder(lastGame, false, folder, error, missing)) {
    if (!missing) return false;
    history = {};
    return true;
  }
  if (!fileUnfiled(folder, lastGame, error)) return false;
  return readEntries(folder, history, error);
}

bool fileUnfiledGame(const std::string& lastGame, std::string& error) {
  StateFolder folder;
  // A folder that cannot be used is the last game's file's to report.
  if (lastGame.empty() || !folder.open(lastGame, false, error)) return true;
  return folder.lock(error) && fileUnfiled(folder, lastGame, error);
}

bool pruneHistory(const std::string& lastGame, std::size_t keep, std::size_t& removed,
                  std::string& error) {
  removed = 0;
  StateFolder folder;
  bool missing = false;
  if (!openFolder(lastGame, false, folder, error, missing)) return missing;
  History history;
  if (!fileUnfiled(folder, lastGame, error) || !readEntries(folder, history, error)) return false;
  if (history.entries.size() <= keep) return true;
  removed = history.entries.size() - keep;
  history.entries.erase(history.entries.begin(),
                        history.entries.begin() + static_cast<std::ptrdiff_t>(removed));
  return folder.replaceFile(historyName, formatHistory(history.entries), error);
}

void HistoryKeeper::begins(bool inLastGame, bool continued) {
  id_.clear();
  start_.clear();
  inLastGame_ = inLastGame;
  if (lastGame_.empty()) return;
  std::string error;
  StateFolder folder;
  if (inLastGame && continued && folder.open(lastGame_, false, error)) {
    if (const std::optional<CurrentGame> current = readCurrent(folder)) {
      id_ = current->id;
      start_ = current->start;
      return;
    }
  }
  id_ = newId();
  start_ = timeNow();
  if (!inLastGame) return;
  StateFolder writable;
  if (writable.open(lastGame_, true, error) && !writeCurrent(writable, {id_, start_}, error)) {
    std::fprintf(stderr, "conquest: a crash would lose this game's place in the history: %s\n",
                 error.c_str());
  }
}

void HistoryKeeper::ends(std::string_view keys) {
  if (lastGame_.empty() || id_.empty() || keys.empty()) return;
  std::string error;
  StateFolder folder;
  // A folder that cannot be used is the last game's file's to report, once.
  if (!folder.open(lastGame_, true, error)) return;
  const GameEntry entry = entryOf(id_, start_, timeNow(), std::string(keys));
  bool kept = folder.lock(error);
  if (kept && inLastGame_) {
    kept = fileCurrent(folder, {id_, start_}, entry, parseKeyScript(entry.keys).size(), error);
  } else if (kept) {
    kept = append(folder, entry, error);
  }
  if (!kept) {
    std::fprintf(stderr, "conquest: the game is not kept in the history: %s\n", error.c_str());
  }
}

StatisticsShown HistoryKeeper::statisticsShown(std::optional<std::string_view> keys) const {
  History history;
  std::string error;
  if (lastGame_.empty() || !readHistory(lastGame_, history, error) || history.entries.empty()) {
    return {};
  }
  const Statistics statistics = computeStatistics(history.entries);
  std::optional<DiceLuck> luck;
  if (keys) luck = summarizeGame(parseKeyScript(*keys)).luck;
  return {conquest::statisticsWords(statistics, luck), statistics.finishedGames};
}

}  // namespace conquest
