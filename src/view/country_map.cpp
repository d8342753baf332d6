/*
 * Draws the board's lines into a pixel buffer of its own and floods outwards from each label until
 * the lines stop it. The constructor does all the work; the lookups then only read the two tables
 * it filled. An owner of 0 means no country, and during the flood also a pixel not yet taken.
 */
#include "view/country_map.hpp"

#include <algorithm>
#include <vector>

#include "screen/board_tables.hpp"
#include "screen/pixel_buffer.hpp"

namespace conquest {

namespace {

// A box larger than this has leaked out through a gap in the lines; none of the board's does.
constexpr int largestBox = 40000;

}  // namespace

CountryMap::CountryMap() {
  PixelBuffer lines;
  lines.clear();
  for (const OutlineSegment& segment : boardOutline) {
    lines.drawLine(segment.x1, segment.y1, segment.x2, segment.y2);
  }
  std::vector<int> stack;
  std::vector<int> filled;
  for (const LabelRow& label : labelTable) {
    const int country = label.country;
    if (country < 1 || country > 43) continue;
    filled.clear();
    // A position is packed as y * screenWidth + x: on a picture 640 wide, (10, 2) is 1290, and the
    // remainder and quotient by 640 give 10 and 2 back.
    stack.assign(1, label.labelY * screenWidth + label.labelX);
    bool leaked = false;
    while (!stack.empty() && !leaked) {
      const int at = stack.back();
      stack.pop_back();
      const auto index = static_cast<std::size_t>(at);
      // A pixel can be pushed by several neighbours, so it is tested when popped; without the
      // owner test the flood would go round forever. A pixel taken by an earlier label keeps its
      // country.
      if (lines.pixels[index] != background || owner_[index] != 0) continue;
      owner_[index] = static_cast<std::uint8_t>(country);
      filled.push_back(at);
      const int x = at % screenWidth;
      const int y = at / screenWidth;
      // Reaching the picture's edge or growing past any box means the lines do not close.
      if (x == 0 || y == 0 || x == screenWidth - 1 || y == screenHeight - 1 ||
          static_cast<int>(filled.size()) > largestBox) {
        // Stopping before the neighbours are pushed keeps the positions valid: one left of x = 0
        // would be the end of the row above, and one above y = 0 would be negative.
        leaked = true;
        break;
      }
      stack.push_back(at - 1);
      stack.push_back(at + 1);
      stack.push_back(at - screenWidth);
      stack.push_back(at + screenWidth);
    }
    if (leaked) {
      // The pixels are given back, so a later label can still claim them.
      for (const int at : filled) owner_[static_cast<std::size_t>(at)] = 0;
      continue;
    }
    int left = screenWidth, top = screenHeight, right = -1, bottom = -1;
    for (const int at : filled) {
      left = std::min(left, at % screenWidth);
      right = std::max(right, at % screenWidth);
      top = std::min(top, at / screenWidth);
      bottom = std::max(bottom, at / screenWidth);
    }
    // Nothing was filled when the label lies on a line or in an area already taken; `right` is
    // then still -1 and the country's box stays as it was.
    if (right >= left) {
      boxes_[static_cast<std::size_t>(country)] = {left, top, right - left + 1, bottom - top + 1};
    }
  }
}

std::optional<int> CountryMap::countryAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return std::nullopt;
  const std::uint8_t country = owner_[static_cast<std::size_t>(y * screenWidth + x)];
  if (country == 0) return std::nullopt;
  return country;
}

Rectangle CountryMap::box(int country) const {
  if (country < 1 || country > 43) return {};
  return boxes_[static_cast<std::size_t>(country)];
}

}  // namespace conquest
