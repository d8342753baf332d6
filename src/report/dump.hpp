#pragma once

#include <string>

#include "play/play.hpp"

namespace conquest {

// The state of a stopped run as one JSON object: how it ended, the winner, the display mode, the
// cursor, the 25 text rows, the 44 world records, the tally, the random state and the pause
// steps. Every single-precision value is written so that reading it back gives the same value.
std::string formatDump(const Game& game, const Outcome& outcome);

// How a run ended, in JSON, the dump's "ended": "keysExhausted", "victory", "cycleLimit" or
// "windowClosed".
const char* endingName(Ending ending);

// A side's name in JSON, the dump's and the page's: "human", "sovietBlock", "commonMarket".
const char* sideName(Side side);

}  // namespace conquest
