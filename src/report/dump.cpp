/*
 * Writes a stopped game as indented JSON text. formatDump() gathers the fields in a fixed order,
 * takes the screen and the world table from the two local helpers, and passes each float through
 * written(), so that the text stays short yet reads back to the same value.
 */
#include "report/dump.hpp"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "compat/bit_cast.hpp"
#include "compat/float_text.hpp"

namespace conquest {

namespace {

// Objects keep the order in which their fields are written.
using DumpJson = nlohmann::ordered_json;

// Cells count from 1 and the string from 0. Each row starts as spaces and zero cells are skipped,
// so every row keeps its full width.
DumpJson rows(const Picture& picture) {
  DumpJson result = DumpJson::array();
  for (int row = 1; row <= textRows; ++row) {
    std::string text(textColumns, ' ');
    for (int column = 1; column <= textColumns; ++column) {
      const std::uint8_t character = picture.cell(row, column);
      if (character != 0) text[static_cast<std::size_t>(column - 1)] = static_cast<char>(character);
    }
    result.push_back(std::move(text));
  }
  return result;
}

// An entry carries no number of its own: its place in the array is the record number.
DumpJson world(const WorldTable& table) {
  DumpJson result = DumpJson::array();
  for (int record = 0; record < recordCount; ++record) {
    DumpJson entry = DumpJson::object();
    entry["owner"] = written(table.owner(record));
    entry["armies"] = written(table.armies(record));
    result.push_back(std::move(entry));
  }
  return result;
}

}  // namespace

const char* endingName(Ending ending) {
  switch (ending) {
    case Ending::victory:
      return "victory";
    case Ending::cycleLimit:
      return "cycleLimit";
    case Ending::windowClosed:
      return "windowClosed";
    case Ending::keysExhausted:
      break;
  }
  return "keysExhausted";
}

double written(float value) {
  // NaN and the infinities have no JSON number; the library prints them as null.
  if (!std::isfinite(value)) return value;
  const double shortest = shortestDecimal(value);
  const auto roundTrip = static_cast<float>(shortest);
  // Comparing bits tells -0.0 from 0.0, which == would not. For 0.1f the short 0.1 rounds back to
  // the same bits and is used, instead of 0.10000000149011612.
  return bitCast<std::uint32_t>(roundTrip) == bitCast<std::uint32_t>(value) ? shortest : value;
}

const char* sideName(Side side) {
  switch (side) {
    case Side::human:
      return "human";
    case Side::sovietBlock:
      return "sovietBlock";
    case Side::commonMarket:
      break;
  }
  return "commonMarket";
}

std::string formatDump(const Game& game, const Outcome& outcome) {
  const ScreenServices& screen = game.screen;
  DumpJson dump = DumpJson::object();
  dump["ended"] = endingName(outcome.ending);
  // Both arms are JSON values, so a game without a winner gives null and no null char pointer
  // reaches the library.
  dump["winner"] = outcome.winner ? DumpJson(sideName(*outcome.winner)) : DumpJson(nullptr);
  dump["display"] = screen.picture().mode() == DisplayMode::graphics ? "graphics" : "text";
  dump["cursor"] = DumpJson::object();
  dump["cursor"]["row"] = screen.row();
  dump["cursor"]["column"] = screen.column();
  dump["rows"] = rows(screen.picture());
  dump["world"] = world(game.world);
  dump["tally"] = DumpJson::object();
  dump["tally"]["human"] = written(game.tally.humanCountries);
  dump["tally"]["soviet"] = written(game.tally.sovietCountries);
  dump["tally"]["market"] = written(game.tally.marketCountries);
  dump["random"] = game.random.state;
  dump["pauseSteps"] = screen.pauseSteps();
  // Text cells only ever hold printable characters; should one not, it is replaced rather than
  // making the dump fail.
  return dump.dump(2, ' ', false, DumpJson::error_handler_t::replace) + "\n";
}

}  // namespace conquest
