/*
 * Inspects a game without changing it and returns a text for the first fault met, going from the
 * world table through the pool, battle counts and tallies to the cursor. Each helper returns the
 * empty text when it finds nothing wrong. The pass over the world table also fills a Recount of
 * countries per owner, so it must come before the tallies are compared with that recount.
 */
#include "robustness/invariants.hpp"

#include <cmath>
#include <sstream>

#include "world/adjacency.hpp"

namespace conquest::robustness {

namespace {

struct Recount {
  int human = 0;
  int soviet = 0;
  int market = 0;
};

std::string describe(const char* what, int record, float value) {
  std::ostringstream text;
  // Nine significant digits tell any two floats apart; the default six would print 16777216 and
  // 16777218 alike.
  text.precision(9);
  text << what << " of record " << record << " is " << value;
  return text.str();
}

// Whether the map is in the world table yet: before start-up loads it, every slot is 0.
bool mapLoaded(const WorldTable& world) {
  for (int record = 1; record < recordCount; ++record) {
    if (world.neighbour(record, firstNeighbourSlot) != 0) return true;
  }
  return false;
}

// Checks each record and counts its owner in the same pass. It returns at the first fault, so the
// recount is complete only when the result is empty.
std::string worldFault(const WorldTable& world, bool loaded, Recount& recount) {
  for (int record = 0; record < recordCount; ++record) {
    if (world.cell[0][static_cast<std::size_t>(record)] != 0) {
      return describe("unused slot 0", record, world.cell[0][static_cast<std::size_t>(record)]);
    }
    if (!std::isfinite(world.armies(record)))
      return describe("armies", record, world.armies(record));
    const float owner = world.owner(record);
    if (record == 0) {
      // Record 0 is not a country: its owner must be zero and it adds nothing to the recount.
      if (owner != 0) return describe("owner", record, owner);
    } else if (owner == code(Side::human)) {
      ++recount.human;
    } else if (owner == code(Side::sovietBlock)) {
      ++recount.soviet;
    } else if (owner == code(Side::commonMarket) && !std::signbit(owner)) {
      ++recount.market;
    } else {
      return describe("owner", record, owner);
    }
    for (int slot = firstNeighbourSlot; slot <= lastNeighbourSlot; ++slot) {
      // The adjacency data starts at 0 where records and slots start at 1: slot 5 of record 12 is
      // compared with adjacencyData[11][4]. Before loading, and for record 0, the slot must be
      // zero.
      const float expected = record == 0 || !loaded
                                 ? 0.0f
                                 : adjacencyData[static_cast<std::size_t>(record - 1)]
                                                [static_cast<std::size_t>(slot - 1)];
      if (world.neighbour(record, slot) != expected) {
        return describe("a neighbour slot", record, world.neighbour(record, slot));
      }
    }
  }
  return {};
}

// Accepts whole numbers from 0 to countryCount; 6.5, -1 and NaN all fail.
bool wholeCount(float value) {
  return std::isfinite(value) && value >= 0 && value <= countryCount && value == std::floor(value);
}

std::string tallyFault(const SideTally& tally, const Recount& recount, CheckPoint point) {
  std::ostringstream text;
  text << "tally " << tally.humanCountries << "/" << tally.sovietCountries << "/"
       << tally.marketCountries << " against a recount of " << recount.human << "/"
       << recount.soviet << "/" << recount.market;
  if (!wholeCount(tally.humanCountries) || !wholeCount(tally.sovietCountries) ||
      !wholeCount(tally.marketCountries)) {
    return text.str() + ": a tally is not a count of countries";
  }
  // Between a conquest and its move-in the conquered country is the human's already but is
  // counted only when the move-in is done.
  const int pendingHuman = point == CheckPoint::moveInWait ? 1 : 0;
  if (tally.humanCountries + static_cast<float>(pendingHuman) !=
          static_cast<float>(recount.human) ||
      tally.sovietCountries != static_cast<float>(recount.soviet) ||
      tally.marketCountries != static_cast<float>(recount.market)) {
    return text.str();
  }
  return {};
}

// The screen services and the picture each report a cursor position, and both must lie on the
// grid, whose rows and columns start at 1.
std::string cursorFault(const ScreenServices& screen) {
  const Picture& picture = screen.picture();
  const auto onGrid = [](int row, int column) {
    return row >= 1 && row <= textRows && column >= 1 && column <= textColumns;
  };
  if (!onGrid(screen.row(), screen.column()) ||
      !onGrid(picture.cursorRow(), picture.cursorColumn())) {
    std::ostringstream text;
    text << "cursor at row " << screen.row() << ", column " << screen.column() << " (picture: row "
         << picture.cursorRow() << ", column " << picture.cursorColumn() << ")";
    return text.str();
  }
  return {};
}

}  // namespace

std::string brokenInvariant(const Game& game, CheckPoint point) {
  Recount recount;
  const bool loaded = mapLoaded(game.world);
  if (std::string fault = worldFault(game.world, loaded, recount); !fault.empty()) return fault;
  if (!std::isfinite(game.reinforcementPool)) {
    // The pool belongs to no record; the 0 only fills the parameter that describe needs.
    return describe("the reinforcement pool", 0, game.reinforcementPool);
  }
  if (!std::isfinite(game.battle.attackerArmies) || !std::isfinite(game.battle.defenderArmies)) {
    return "a battle count is not finite";
  }
  // The tallies are counted when the countries are dealt, right after the map is loaded.
  if (loaded) {
    if (std::string fault = tallyFault(game.tally, recount, point); !fault.empty()) return fault;
  }
  // This sum is tested even when no map is loaded and the comparison with the recount was skipped.
  if (point == CheckPoint::cycleStart &&
      game.tally.humanCountries + game.tally.sovietCountries + game.tally.marketCountries != 43) {
    return "the tallies do not add up to 43";
  }
  return cursorFault(game.screen);
}

}  // namespace conquest::robustness
