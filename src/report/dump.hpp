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

// A single-precision value as the double the dump writes for it. Written as a double, it prints
// as the shortest text that reads back as the same float ("0.1", "5.0", "-0.0"), both for a
// reader that parses single precision and for one that parses a double and rounds it to single
// precision. For a very few values the double nearest to that short text rounds to a different
// float (7.038531e-26 is one); those are written with the exact value of the float instead.
double written(float value);

// A side's name in JSON, the dump's and the page's: "human", "sovietBlock", "commonMarket".
const char* sideName(Side side);

}  // namespace conquest
