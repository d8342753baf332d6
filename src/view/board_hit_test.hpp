#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "view/picture_geometry.hpp"

namespace conquest {

// A run of picture pixels along a country's edge: `length` pixels from (x, y), along x when
// `horizontal`, else along y.
struct EdgeRun {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t length = 0;
  bool horizontal = true;
};

// The countries of the board (as the country map finds them from the board's own tables) with
// the rings of pixels along the inside of each country's border, for outlining a country however
// it is shaped. Border lines, connectors and the sea belong to no country. Built once on first
// use.
class BoardRegions {
 public:
  static const BoardRegions& get();

  // The country 1..43 at picture pixel (x, y), or none off the picture and on no country.
  std::optional<int> countryAt(int x, int y) const;
  // The country for a touch at picture point (x, y) (fractions of a pixel allowed): the country
  // there when the point is inside one, else the country whose region comes nearest the point
  // within `reach`, or none. Distances are measured on the output, where a picture pixel is
  // `pixelWidth` x `pixelHeight` (a finger's reach is a length on the screen, and picture pixels
  // are not square); a tie goes to the first country found, row by row.
  std::optional<int> countryNear(double x, double y, double pixelWidth, double pixelHeight,
                                 double reach) const;
  // The ring of a country's region `depth` pixels in from its edge (0: the pixels next to the
  // border), as runs one pixel wide in picture coordinates; empty for a number that is no country
  // or a depth from `ringCount` up.
  static constexpr int ringCount = 3;
  const std::vector<EdgeRun>& ring(int country, int depth) const;
  // The number of pixels of a country's region (0 for a number that is no country).
  int area(int country) const;

 private:
  BoardRegions();
  std::vector<std::uint8_t> owner_;          // 640 x 350, 0 for no country
  std::vector<std::vector<EdgeRun>> rings_;  // ringCount x 44, country 0 empty
  std::vector<int> areas_;                   // 44, country 0 unused
};

// The picture pixel under a point of the output when the picture fills `place`, or none outside
// it.
struct PicturePoint {
  int x = 0;
  int y = 0;
};
std::optional<PicturePoint> picturePointAt(Rectangle place, int outputX, int outputY);

// The country under a point of the output when the picture fills `place`, or none.
std::optional<int> countryAtOutput(Rectangle place, int outputX, int outputY);

}  // namespace conquest
