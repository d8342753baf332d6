// Functions the page's script calls: where a point of the picture falls on the map.

#include <emscripten.h>

#include "platform/country_map.hpp"

namespace {

const conquest::CountryMap& countryMap() {
  static const conquest::CountryMap map;
  return map;
}

}  // namespace

extern "C" {

// The country (1..43) under picture pixel (x, y), or 0.
EMSCRIPTEN_KEEPALIVE int conquest_country_at(int x, int y) {
  return countryMap().countryAt(x, y);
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
