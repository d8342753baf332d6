/*
 * Holds the short and long pause lengths in steps, defaulting to slowGame's.
 */
#pragma once

namespace conquest {

struct GameSpeed {
  int shortPauseCount = 2000;
  int longPauseCount = 4000;
};

inline constexpr GameSpeed fastGame{100, 300};
inline constexpr GameSpeed slowGame{2000, 4000};

}  // namespace conquest
