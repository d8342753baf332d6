/*
 * Turns played games into JSON lines and reads them back, dropping damaged lines instead of
 * failing on them. Writing and reading mirror each other: the same field names and side names
 * serve both ways, and one entry takes exactly one line. Reading a whole text splits it into
 * lines, checks each as an entry, merges entries that share an id and sorts last. Problems come
 * back as words beside an empty result.
 */
#include "history/game_entry.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "report/dump.hpp"
#include "session/key_script.hpp"

namespace conquest {

namespace {

using EntryJson = nlohmann::ordered_json;

// Compares with what sideName gives, the same call formatEntry writes with, so the two spellings
// cannot drift apart.
std::optional<Side> sideNamed(const std::string& name) {
  for (const Side side : {Side::human, Side::sovietBlock, Side::commonMarket}) {
    if (name == sideName(side)) return side;
  }
  return std::nullopt;
}

// The presence test must come first: operator[] on a const JSON object may not be asked for a
// missing key.
bool isText(const EntryJson& json, const char* field) {
  return json.contains(field) && json[field].is_string();
}

}  // namespace

// The ordered JSON type keeps the fields in the order set here. A line end inside the keys is
// escaped by dump, so parseHistory can split on raw line ends.
std::string formatEntry(const GameEntry& entry) {
  EntryJson json = EntryJson::object();
  json["id"] = entry.id;
  json["start"] = entry.start;
  json["end"] = entry.end;
  json["seed"] = entry.seed ? EntryJson(written(*entry.seed)) : EntryJson(nullptr);
  json["winner"] = entry.winner ? EntryJson(sideName(*entry.winner)) : EntryJson(nullptr);
  json["cycles"] = entry.cycles;
  json["keys"] = entry.keys;
  // Keys are ASCII; any other byte is written as the replacement character rather than failing.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ParsedEntry parseEntry(std::string_view line) {
  const EntryJson json = EntryJson::parse(line.begin(), line.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return {std::nullopt, "not a JSON object"};
  for (const char* field : {"id", "start", "end", "keys"}) {
    if (!isText(json, field)) return {std::nullopt, std::string("no text \"") + field + "\""};
  }
  GameEntry entry;
  entry.id = json["id"].get<std::string>();
  // parseHistory merges by id, so entries with empty ids would replace one another.
  if (entry.id.empty()) return {std::nullopt, "an empty \"id\""};
  entry.start = json["start"].get<std::string>();
  entry.end = json["end"].get<std::string>();
  entry.keys = json["keys"].get<std::string>();
  // A missing seed becomes null here, so it reads the same as one written as null.
  const EntryJson& seed = json.value("seed", EntryJson());
  if (seed.is_number()) {
    const double value = seed.get<double>();
    if (!std::isfinite(value) || std::abs(value) > 3.5e38) {
      return {std::nullopt, "a \"seed\" beyond single precision"};
    }
    entry.seed = static_cast<float>(value);
  } else if (!seed.is_null()) {
    return {std::nullopt, "a \"seed\" that is no number"};
  }
  const EntryJson& winner = json.value("winner", EntryJson());
  if (winner.is_string()) {
    entry.winner = sideNamed(winner.get<std::string>());
    if (!entry.winner) return {std::nullopt, "a \"winner\" that is no side"};
  } else if (!winner.is_null()) {
    return {std::nullopt, "a \"winner\" that is no side"};
  }
  const EntryJson& cycles = json.value("cycles", EntryJson());
  // A missing count is null and 12.0 is a floating number, so both are refused. The upper bound is
  // the largest int, which the narrowing below relies on.
  if (!cycles.is_number_integer() || cycles.get<long long>() < 0 ||
      cycles.get<long long>() > 2147483647) {
    return {std::nullopt, "no whole \"cycles\""};
  }
  entry.cycles = cycles.get<int>();
  // The parsed keys are thrown away; only the exception matters. A returned entry therefore holds
  // keys that parse.
  try {
    parseKeyScript(entry.keys);
  } catch (const KeyScriptError& error) {
    return {std::nullopt, std::string("keys that are no key script: ") + error.what()};
  }
  return {std::move(entry), {}};
}

History parseHistory(std::string_view text) {
  History history;
  // Holds indexes, which stay right while entries are only appended or overwritten; the sort must
  // wait until the loop is done.
  std::map<std::string, std::size_t> placeOf;  // an id's place in history.entries
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const bool ended = end != std::string_view::npos;
    text.remove_prefix(ended ? end + 1 : text.size());
    // Blank lines are passed over without a note but still counted, so the numbers in the notes
    // match the file. This also covers blank text after the last line end.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    if (!ended) {
      history.notes.push_back("line " + std::to_string(number) +
                              ": skipped, written in part (it has no line end)");
      break;
    }
    ParsedEntry parsed = parseEntry(line);
    if (!parsed.entry) {
      history.notes.push_back("line " + std::to_string(number) + ": skipped, " + parsed.problem);
      continue;
    }
    const auto [place, added] = placeOf.try_emplace(parsed.entry->id, history.entries.size());
    if (added) {
      history.entries.push_back(std::move(*parsed.entry));
    } else {
      // The newer entry takes the older one's place, which decides its order among games with an
      // equal start.
      history.entries[place->second] = std::move(*parsed.entry);
    }
  }
  std::stable_sort(history.entries.begin(), history.entries.end(),
                   [](const GameEntry& a, const GameEntry& b) { return a.start < b.start; });
  return history;
}

// The last line gets its line end too, since parseHistory would otherwise skip it as written in
// part.
std::string formatHistory(const std::vector<GameEntry>& entries) {
  std::string text;
  for (const GameEntry& entry : entries) text += formatEntry(entry) + "\n";
  return text;
}

}  // namespace conquest
