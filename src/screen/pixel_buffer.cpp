#include "screen/pixel_buffer.hpp"

#include <cstdlib>
#include <utility>

namespace conquest {

void PixelBuffer::drawLine(int x1, int y1, int x2, int y2) {
  // Traced from the end point with the smaller x, so the pixel set does not depend on the order
  // of the two points.
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = std::abs(y2 - y1);
  const int stepY = y2 >= y1 ? 1 : -1;
  if (dx >= dy) {  // x is the longer axis (also when both are equal)
    int term = 2 * dy - dx;
    int y = y1;
    for (int x = x1; x <= x2; ++x) {
      set(x, y);
      if (term >= 0) {
        y += stepY;
        term += 2 * dy - 2 * dx;
      } else {
        term += 2 * dy;
      }
    }
  } else {
    int term = 2 * dx - dy;
    int x = x1;
    int y = y1;
    for (int i = 0; i <= dy; ++i, y += stepY) {
      set(x, y);
      if (term >= 0) {
        ++x;
        term += 2 * dx - 2 * dy;
      } else {
        term += 2 * dx;
      }
    }
  }
}

}  // namespace conquest
