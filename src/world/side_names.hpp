#pragma once

#include <array>
#include <string_view>

#include "world/world.hpp"

namespace conquest {

// Every word that names a side, in the one table of them: the game's own texts and what the log,
// the panel and the transcript write beside them.
struct SideNames {
  std::string_view title;    // the legend, the continents' holders, the summaries: "SOVIET BLOCK"
  std::string_view heading;  // the heading of the side's turn in the log: "YOUR TURN", "SOVIET BLOCK"
  std::string_view owner;    // whose country a computer attacks: "... OF YOUR'S", "... OF SOVIET BLOCK'S"
  std::string_view tally;    // the tally before the first turn: "YOU", "SOVIET", "COMMON MARKET"
  std::string_view chart;    // the end chart's key: "YOU", "SOVIET", "MARKET"
  std::string_view turn;     // a computer's turn begins: "SOVIET BLOCK'S TURN" (none for the human)
  std::string_view victory;  // all 43 countries held: "THE SOVIET BLOCK HAS CONQUERED THE WORLD"
  std::string_view winner;   // the summary's winner: "THE SOVIET BLOCK HAS WON"
  std::string_view marker;   // the board's marker as text (UTF-8): "*", "◊", "Δ"
};

inline constexpr std::array<SideNames, 3> sideNameTable{{
    // Side::commonMarket
    {"COMMON MARKET", "COMMON MARKET", "COMMON MARKET", "COMMON MARKET", "MARKET",
     "COMMON MARKET'S TURN",
     "THE COMMON MARKET HAS CONQUERED THE WORLD", "THE COMMON MARKET HAS WON",
     "\u0394"},  // the triangle
    // Side::human
    {"YOU", "YOUR TURN", "YOUR", "YOU", "YOU", "", "YOU HAVE CONQUERED THE WORLD", "YOU HAVE WON",
     "*"},
    // Side::sovietBlock
    {"SOVIET BLOCK", "SOVIET BLOCK", "SOVIET BLOCK", "SOVIET", "SOVIET", "SOVIET BLOCK'S TURN",
     "THE SOVIET BLOCK HAS CONQUERED THE WORLD", "THE SOVIET BLOCK HAS WON",
     "\u25CA"},  // the diamond
}};

inline constexpr const SideNames& namesOf(Side side) {
  return sideNameTable[static_cast<std::size_t>(side)];
}

}  // namespace conquest
