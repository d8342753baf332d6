#include "app/odds_command.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "host/stop_signals.hpp"
#include "odds/battle_odds.hpp"
#include "session/error_text.hpp"

namespace conquest {

namespace {

// Rounded to 10 decimal places, closer than the 1e-9 the odds are good for; nlohmann's shortest
// form then writes no more digits than that ("1.0", "0.25", "4.7856519616").
std::string decimal(std::optional<double> value) {
  if (!value) return "null";
  return nlohmann::json(std::round(*value * 1e10) / 1e10).dump();
}

}  // namespace

std::string oddsJson(const OddsRequest& request) {
  const BattleOdds odds = battleOdds(request.attackers, request.defenders);
  // Whole counts from 1 to 1500, as the command line checks, always have odds.
  if (odds.status != BattleOdds::Status::odds) {
    throw std::invalid_argument("--odds: counts outside 1 to 1500");
  }
  // Written field by field for the spacing of the documented form; nlohmann writes the numbers.
  return "{\"attackers\": " + std::to_string(request.attackers) +
         ", \"defenders\": " + std::to_string(request.defenders) +
         ", \"win\": " + decimal(odds.win) +
         ", \"attackersLeftIfWon\": " + decimal(odds.attackersLeftIfWon) +
         ", \"defendersLeftIfLost\": " + decimal(odds.defendersLeftIfLost) + "}";
}

int printOdds(const OddsRequest& request) {
  // A reader that has gone makes the write fail (EPIPE) rather than end the program silently.
  exitOnStopSignals();
  const std::string line = oddsJson(request) + '\n';
  if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0) {
    sayError("--odds: cannot write to standard output: " + errorText(errno));
    return exitOutputFailed;
  }
  return exitDone;
}

}  // namespace conquest
