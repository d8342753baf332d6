#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "screen/key.hpp"

namespace conquest {

// What the player can do once a side has won: play a new game (from the seed question, in the
// same window or page), watch the game just played in the replay viewer (from its end), or leave.
// The keys are the front end's own: the game is over, so none of them reaches it or a record.
enum class EndChoice { newGame, watch, leave };

struct EndOffer {
  EndChoice choice;
  char key;                // the capital letter shown; the small letter works as well
  std::string_view words;  // what the key does, after the letter
};

// The offers in the order shown.
inline constexpr std::array<EndOffer, 3> endOffers{{
    {EndChoice::newGame, 'N', "new game"},
    {EndChoice::watch, 'W', "watch this game"},
    {EndChoice::leave, 'Q', "leave"},
}};

// The choice a key makes at the end: an offer's letter, small or capital, and Escape for leaving
// (as in the replay viewer). None for any other key, which does nothing there.
std::optional<EndChoice> endChoiceFor(Key key);

}  // namespace conquest
