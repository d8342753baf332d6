#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <vector>

#include "view/game_view.hpp"

namespace conquest {

// The description as JSON for the page, everything but the log: words ready to show, each side
// also by a name for styling ("human", "sovietBlock", "commonMarket"), keys by code and scan code.
nlohmann::json gameViewJson(const GameView& view);

// A log line as JSON: its serial number ("id"), kind, text, side and whether it is still open.
nlohmann::json logLineJson(const LogLine& line);

// The log sent on in pieces: each call gives the lines new or changed since the last (the open
// entries sent before, as they stand now, and every line added since) and the serial numbers of
// the lines sent before that are gone (an entry that ended empty), so that a game of a thousand
// cycles costs a few lines a message. Lines keep their order, and their serial numbers grow
// along it.
class LogChanges {
 public:
  // {"lines": [...], "removed": [ids]}; empty arrays when nothing changed. Of the lines never
  // sent, only the newest `limit` are (a receiver that keeps no more has no use for the rest).
  nlohmann::json next(std::span<const LogLine> lines, std::size_t limit = SIZE_MAX);

 private:
  std::uint64_t lastSent_ = 0;           // the highest serial sent
  std::vector<std::uint64_t> openSent_;  // the lines sent while open
};

}  // namespace conquest
