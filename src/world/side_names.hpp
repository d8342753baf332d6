#pragma once

#include <array>
#include <string_view>

#include "world/world.hpp"

namespace conquest {

// Every word that names a side, in the one table of them: the game's own texts and what the log,
// the panel and the transcript write beside them.
struct SideNames {
  // The legend, the continents' holders, the summaries: "SOVIET BLOCK".
  std::string_view title;
  // The heading of the side's turn in the log: "YOUR TURN", "SOVIET BLOCK".
  std::string_view heading;
  // Whose country a computer attacks: "... OF YOUR'S", "... OF SOVIET BLOCK'S".
  std::string_view owner;
  // The tally before the first turn: "YOU", "SOVIET", "COMMON MARKET".
  std::string_view tally;
  // The end chart's key: "YOU", "SOVIET", "MARKET".
  std::string_view chart;
  // A computer's turn begins: "SOVIET BLOCK'S TURN" (none for the human).
  std::string_view turn;
  // All 43 countries held: "THE SOVIET BLOCK HAS CONQUERED THE WORLD".
  std::string_view victory;
  // The summary's winner: "THE SOVIET BLOCK HAS WON".
  std::string_view winner;
  // The board's marker as text (UTF-8): "*", "◊", "Δ".
  std::string_view marker;
  // The marker in a word, for a screen reader, which may skip a sign or name it oddly.
  std::string_view markerName;
};

inline constexpr std::array<SideNames, 3> sideNameTable{{
    // Side::commonMarket
    {"COMMON MARKET", "COMMON MARKET", "COMMON MARKET", "COMMON MARKET", "MARKET",
     "COMMON MARKET'S TURN", "THE COMMON MARKET HAS CONQUERED THE WORLD",
     "THE COMMON MARKET HAS WON", "\u0394", "triangle"},
    // Side::human
    {"YOU", "YOUR TURN", "YOUR", "YOU", "YOU", "", "YOU HAVE CONQUERED THE WORLD", "YOU HAVE WON",
     "*", "star"},
    // Side::sovietBlock
    {"SOVIET BLOCK", "SOVIET BLOCK", "SOVIET BLOCK", "SOVIET", "SOVIET", "SOVIET BLOCK'S TURN",
     "THE SOVIET BLOCK HAS CONQUERED THE WORLD", "THE SOVIET BLOCK HAS WON", "\u25CA", "diamond"},
}};

inline constexpr const SideNames& namesOf(Side side) {
  return sideNameTable[static_cast<std::size_t>(side)];
}

}  // namespace conquest
