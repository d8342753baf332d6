// Functions the page's script calls: where a point of the picture falls on the map (and which
// country a touch near a small one picks) and a country's box, so the page holds no copy of the
// map. Everything else the page shows comes in the view's description (page_reporter).

#include <emscripten.h>

#include "view/board_hit_test.hpp"
#include "view/country_map.hpp"

namespace {

const conquest::CountryMap& countryMap() {
  static const conquest::CountryMap map;
  return map;
}

}  // namespace

extern "C" {

// The country (1..43) under picture pixel (x, y), or 0.
EMSCRIPTEN_KEEPALIVE int conquest_country_at(int x, int y) {
  return countryMap().countryAt(x, y).value_or(0);
}

// The country a touch at picture point (x, y) picks: the one there, else the one whose region is
// nearest within `reach` CSS pixels, a picture pixel being `pixelWidth` x `pixelHeight` of them;
// 0 for none.
EMSCRIPTEN_KEEPALIVE int conquest_country_near(double x, double y, double pixelWidth,
                                               double pixelHeight, double reach) {
  return conquest::BoardRegions::get()
      .countryNear(x, y, pixelWidth, pixelHeight, reach)
      .value_or(0);
}

// A country's box as four whole numbers x, y, width, height written from `out` on.
EMSCRIPTEN_KEEPALIVE void conquest_country_box(int country, int* out) {
  const conquest::Rectangle box = countryMap().box(country);
  out[0] = box.x;
  out[1] = box.y;
  out[2] = box.width;
  out[3] = box.height;
}
}
