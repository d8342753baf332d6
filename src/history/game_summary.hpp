#pragma once

#include <optional>
#include <vector>

#include "screen/key.hpp"
#include "world/world.hpp"

namespace conquest {

// The luck of the human's dice over a game. Each of the human's battles is weighed against its
// exact odds (odds/battle_odds): it was expected to take the country with the chance its opening
// counts gave, fought to the end, and it got 1 when it took the country, 0 when it was lost, and
// the chance its last counts gave when it was broken off. Each exchange moves that chance by what
// its dice did, and on average by nothing, so the sum over a game of got - expected is how many
// battles better (or worse, below 0) than expected the dice were. A battle that begins with a
// count the odds do not cover (a fraction, or above 1500 armies) is left out.
struct DiceLuck {
  int battles = 0;
  double expected = 0;
  double got = 0;
  double luck() const { return got - expected; }
  DiceLuck& operator+=(const DiceLuck& more) {
    battles += more.battles;
    expected += more.expected;
    got += more.got;
    return *this;
  }
};

// What a game's keys played out headless tell.
struct GameSummary {
  std::optional<float> seed;  // none when the keys end before a seed was read
  std::optional<Side> winner;
  int cycles = 0;
  DiceLuck luck;
};

// Plays the keys as a fresh game that shows nothing and takes no time, to their end, a victory
// or the default cycle limit, listening to it.
GameSummary summarizeGame(const std::vector<Key>& keys);

}  // namespace conquest
