#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "screen/geometry.hpp"
#include "view/picture_geometry.hpp"

namespace conquest {

// Which country each pixel of the board belongs to, for turning a click or a pointer position on
// the picture into a country. Worked out from the board's own tables: every country's box is the
// area enclosed by the map's lines around its label, filled from the label outwards.
class CountryMap {
 public:
  CountryMap();

  // The country (1..43) whose box holds picture pixel (x, y), or none for a line, the sea, the
  // message rows or a point off the picture.
  std::optional<int> countryAt(int x, int y) const;
  // The smallest rectangle of picture pixels holding a country's box; empty for no country.
  Rectangle box(int country) const;

 private:
  std::array<std::uint8_t, screenWidth * screenHeight> owner_{};
  std::array<Rectangle, 44> boxes_{};
};

}  // namespace conquest
