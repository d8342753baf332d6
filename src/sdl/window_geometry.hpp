#pragma once

#include "view/picture_geometry.hpp"

namespace conquest {

// The window's own geometry: its size at start, the picture's place and enlargement in it.

// Whole enlargement factors along each axis.
struct Factors {
  int x = 1;
  int y = 1;
  friend constexpr bool operator==(Factors, Factors) = default;
};

// The picture's shape at scale 1: 640 x 480 on the 4:3 screen, 640 x 350 with square pixels.
Size baseSize(Aspect aspect);

// The window size at start: `scale` times the base size, or for scale 0 the largest whole
// multiple of it that fits in `usable` (the desktop's usable area), never less than one.
Size initialWindowSize(Aspect aspect, int scale, Size usable);

// The largest rectangle of the picture's shape inside an output of the given size, centred; the
// rest of the output is the black bars. Empty when the output is.
Rectangle letterbox(Aspect aspect, Size output);

// Where a rectangle of picture pixels lands on the output when the picture fills `place`: the
// output pixels whose centres lie inside it (at least one pixel each way).
Rectangle mapToOutput(Rectangle place, Rectangle pixels);

// The smallest whole factors that enlarge the 640 x 350 picture to at least `target` on both axes,
// so that the final step to the target only ever shrinks. A `limit` side above 0 bounds the
// enlarged size (the largest texture the renderer takes); the factors never drop below 1.
Factors enlargeFactors(Size target, Size limit);

}  // namespace conquest
