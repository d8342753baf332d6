#include "platform/dump.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace conquest {

namespace {

// Objects keep the order in which their fields are written, and reals are stored as single
// precision, so each is printed as the shortest text that reads back as the same float (whole
// values as "5.0", negative zero as "-0.0").
using DumpJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                      std::int64_t, std::uint64_t, float>;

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

DumpJson world(const WorldTable& table) {
  DumpJson result = DumpJson::array();
  for (int record = 0; record < recordCount; ++record) {
    DumpJson entry = DumpJson::object();
    entry["owner"] = table.owner(record);
    entry["armies"] = table.armies(record);
    result.push_back(std::move(entry));
  }
  return result;
}

}  // namespace

std::string formatDump(const Game& game, const Outcome& outcome) {
  const ScreenServices& screen = game.screen;
  DumpJson dump = DumpJson::object();
  dump["ended"] = endingName(outcome.ending);
  dump["winner"] = outcome.winner ? DumpJson(sideName(*outcome.winner)) : DumpJson(nullptr);
  dump["display"] = screen.picture().mode() == DisplayMode::graphics ? "graphics" : "text";
  dump["cursor"] = DumpJson::object();
  dump["cursor"]["row"] = screen.row();
  dump["cursor"]["column"] = screen.column();
  dump["rows"] = rows(screen.picture());
  dump["world"] = world(game.world);
  dump["tally"] = DumpJson::object();
  dump["tally"]["human"] = game.tally.humanCountries;
  dump["tally"]["soviet"] = game.tally.sovietCountries;
  dump["tally"]["market"] = game.tally.marketCountries;
  dump["random"] = game.random.state;
  dump["pauseSteps"] = screen.pauseSteps();
  // Text cells only ever hold printable characters; should one not, it is replaced rather than
  // making the dump fail.
  return dump.dump(2, ' ', false, DumpJson::error_handler_t::replace) + "\n";
}

}  // namespace conquest
