#pragma once

namespace conquest {

// The shapes both front ends place the picture with: its aspect, sizes and rectangles of pixels.

// How the 640 x 350 picture is shaped on the monitor: as on the 4:3 screen the game was made for
// (each pixel 480/350 times as tall as it is wide), or with square pixels.
enum class Aspect { screen43, square };

struct Size {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(Size, Size) = default;
};

struct Rectangle {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(Rectangle, Rectangle) = default;
};

// The largest --scale a window is made with; the command line refuses larger ones.
inline constexpr int maxWindowScale = 16;

}  // namespace conquest
