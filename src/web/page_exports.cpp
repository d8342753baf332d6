// Functions the page's script calls: where a point of the picture falls on the map (and which
// country a touch near a small one picks), the side an owner code stands for, and the continents
// of the game's own table (the panel's legend), so the page holds no copy of any of them.

#include <emscripten.h>

#include "view/board_hit_test.hpp"
#include "view/country_map.hpp"
#include "world/continents.hpp"
#include "world/world.hpp"

namespace {

const conquest::CountryMap& countryMap() {
  static const conquest::CountryMap map;
  return map;
}

bool isContinent(int continent) {
  return continent >= 0 && continent < conquest::continentCount;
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

// The side (0 the Common Market, 1 the human, 2 the Soviet Block) whose code an owner slot holds,
// or -1 for none: the game's own reading of the code.
EMSCRIPTEN_KEEPALIVE int conquest_side_of_code(float code) {
  const std::optional<conquest::Side> side = conquest::sideOf(code);
  return side ? static_cast<int>(*side) : -1;
}

// The number of continents; they are numbered from 0 in the game's table order.
EMSCRIPTEN_KEEPALIVE int conquest_continent_count() {
  return conquest::continentCount;
}

// A continent's bonus, or 0 for no such continent.
EMSCRIPTEN_KEEPALIVE double conquest_continent_bonus(int continent) {
  if (!isContinent(continent)) return 0;
  return conquest::continents[static_cast<std::size_t>(continent)].bonus;
}

// A continent's member number `index` (from 0) in table order, or 0 past its last member.
EMSCRIPTEN_KEEPALIVE int conquest_continent_member(int continent, int index) {
  if (!isContinent(continent)) return 0;
  const conquest::Continent& land = conquest::continents[static_cast<std::size_t>(continent)];
  if (index < 0 || index >= land.memberCount) return 0;
  return land.members[static_cast<std::size_t>(index)];
}
}
