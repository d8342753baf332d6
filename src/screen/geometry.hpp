#pragma once

namespace conquest {

// The graphics screen: 640 x 350 pixels with an 80 x 25 grid of 8 x 14 text cells over it.
inline constexpr int screenWidth = 640;
inline constexpr int screenHeight = 350;
inline constexpr int textColumns = 80;
inline constexpr int textRows = 25;
inline constexpr int cellWidth = 8;
inline constexpr int cellHeight = 14;

// The two colours of the standard 16-colour palette the game uses.
inline constexpr unsigned char background = 0;
inline constexpr unsigned char foreground = 15;

}  // namespace conquest
