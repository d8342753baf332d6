#include "view/board_hit_test.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "screen/board_tables.hpp"
#include "screen/geometry.hpp"
#include "sdl/panel_layout.hpp"

namespace conquest {
namespace {

TEST(BoardHitTest, EveryCountryIsAClosedRegionHoldingItsLabel) {
  const BoardRegions& regions = BoardRegions::get();
  std::set<int> seen;
  for (const LabelRow& label : labelTable) {
    SCOPED_TRACE(label.country);
    // The label's number, marker and army count lie inside the region.
    EXPECT_EQ(regions.countryAt(label.labelX, label.labelY), label.country);
    EXPECT_EQ(regions.countryAt(label.labelX + 5, label.labelY + 5), label.country);
    EXPECT_EQ(regions.countryAt(label.markerX + 3, label.markerY + 3), label.country);
    EXPECT_EQ(regions.countryAt(label.armiesX + 3, label.armiesY + 3), label.country);
    // No box is open to the sea: the largest box (country 20) has 39 x 124 pixels inside.
    EXPECT_GT(regions.area(label.country), 200);
    EXPECT_LT(regions.area(label.country), 39 * 124 + 1);
    EXPECT_FALSE(regions.ring(label.country, 0).empty());
    seen.insert(label.country);
  }
  EXPECT_EQ(seen.size(), 43u);
}

TEST(BoardHitTest, BordersSeaAndTheMessageRowsAreNoCountry) {
  const BoardRegions& regions = BoardRegions::get();
  const std::pair<int, int> none[] = {
      {60, 60},    // the corner of country 1's box: a border
      {5, 30},     // country 1's left border
      {2, 40},     // the connector stub left of country 1
      {600, 40},   // on connector 20-1, over the sea
      {600, 100},  // the sea at the right
      {250, 265},  // the sea between countries 36 and 43
      {349, 50},   // between the double line of continents 3 and 4
      {320, 330},  // the message rows
      {-1, 10},   {640, 10}, {10, -1}, {10, 350},
  };
  for (const auto& [x, y] : none) EXPECT_EQ(regions.countryAt(x, y), std::nullopt) << x << "," << y;
  // Country 16 reaches down beside country 22 to the top of country 23.
  EXPECT_EQ(regions.countryAt(330, 55), 16);
  EXPECT_EQ(regions.countryAt(300, 55), 22);
  EXPECT_EQ(regions.ring(0, 0).size(), 0u);
  EXPECT_EQ(regions.ring(44, 0).size(), 0u);
  EXPECT_EQ(regions.ring(1, BoardRegions::ringCount).size(), 0u);
}

TEST(BoardHitTest, RingsRunAlongTheInsideOfTheBorder) {
  // Country 1's box is 5..60 square: inside 6..59, its edge ring a square of 54 pixels a side.
  const BoardRegions& regions = BoardRegions::get();
  int pixels = 0;
  for (const EdgeRun& run : regions.ring(1, 0)) {
    for (int i = 0; i < run.length; ++i) {
      const int x = run.x + (run.horizontal ? i : 0);
      const int y = run.y + (run.horizontal ? 0 : i);
      EXPECT_TRUE(x == 6 || x == 59 || y == 6 || y == 59) << x << "," << y;
      ++pixels;
    }
  }
  EXPECT_EQ(pixels, 4 * 54 - 4);
}

// The points on a country's label hit that country in windows of every size and shape, with and
// without the panel; the black bars and the panel hit none.
// A phone 390 CSS pixels wide shows the picture 390 x 292.5: a picture pixel is 0.609 x 0.836 CSS
// pixels, and a finger's reach 48 CSS pixels is 79 picture pixels across and 57 down.
constexpr double phoneWidth = 390.0 / 640;
constexpr double phoneHeight = 292.5 / 350;
constexpr double finger = 48;

TEST(BoardHitTest, ATouchInsideACountryAlwaysPicksThatCountry) {
  const BoardRegions& regions = BoardRegions::get();
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) {
      const std::optional<int> country = regions.countryAt(x, y);
      if (!country) continue;
      for (const double within : {0.0, 0.5, 0.999}) {
        ASSERT_EQ(regions.countryNear(x + within, y + within, phoneWidth, phoneHeight, finger),
                  country)
            << x << "," << y;
      }
    }
  }
}

TEST(BoardHitTest, ATouchBesideACountryPicksTheNearestWithinReach) {
  const BoardRegions& regions = BoardRegions::get();
  struct Case {
    double x, y, reach;
    std::optional<int> country;
  };
  const Case cases[] = {
      // The double line between country 23 (to x 347) and country 24 (from x 351): each side of
      // its middle goes to the country on that side.
      {348.2, 80, finger, 23},
      {349.4, 80, finger, 23},
      {349.6, 80, finger, 24},
      {350.9, 80, finger, 24},
      // Below country 25 (to y 134), over the sea: 25, however small, when it is nearest.
      {405, 137, finger, 25},
      // The single line between countries 25 (to x 419) and 26 (from x 421).
      {420.2, 100, finger, 25},
      {420.8, 100, finger, 26},
      // Just beyond the reach: 1.5 picture pixels below 25 are 1.25 CSS pixels.
      {405, 136.5, 1.3, 25},
      {405, 136.5, 1.2, std::nullopt},
      // The open sea at the right, far from every country; the message rows.
      {600, 100, 5, std::nullopt},
      {320, 340, 5, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(regions.countryNear(c.x, c.y, phoneWidth, phoneHeight, c.reach), c.country)
        << c.x << "," << c.y << " reach " << c.reach;
  }
  // What no touch can be: the country under the point when there is one, else none.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(regions.countryNear(nan, 80, phoneWidth, phoneHeight, finger), std::nullopt);
  EXPECT_EQ(regions.countryNear(348.2, inf, phoneWidth, phoneHeight, finger), std::nullopt);
  EXPECT_EQ(regions.countryNear(348.2, 80, 0, phoneHeight, finger), std::nullopt);
  EXPECT_EQ(regions.countryNear(348.2, 80, phoneWidth, phoneHeight, -1), std::nullopt);
  EXPECT_EQ(regions.countryNear(348.2, 80, phoneWidth, phoneHeight, nan), std::nullopt);
  EXPECT_EQ(regions.countryNear(330, 80, phoneWidth, phoneHeight, -1), 23);
  EXPECT_EQ(regions.countryNear(1e300, -1e300, phoneWidth, phoneHeight, 1e300), std::nullopt);
  // A reach larger than the picture looks at the whole picture, once.
  EXPECT_TRUE(regions.countryNear(600, 100, phoneWidth, phoneHeight, 1e9).has_value());
}

TEST(BoardHitTest, WindowPointsFindTheCountryAtEverySize) {
  const Size outputs[] = {{640, 480},  {960, 480},  {1280, 960},  {1920, 960}, {1920, 1080},
                          {1920, 700}, {777, 1333}, {3840, 2160}, {481, 241}};
  for (const Aspect aspect : {Aspect::screen43, Aspect::square}) {
    for (const Size output : outputs) {
      for (const bool panel : {false, true}) {
        SCOPED_TRACE(std::to_string(output.width) + "x" + std::to_string(output.height) +
                     (aspect == Aspect::square ? " square" : " 4:3") + (panel ? " panel" : ""));
        const PanelLayout layout = panelLayout(aspect, output, panel);
        const Rectangle place = layout.picture;
        auto at = [&](double px, double py) {
          return countryAtOutput(place, place.x + static_cast<int>(px * place.width / 640.0),
                                 place.y + static_cast<int>(py * place.height / 350.0));
        };
        for (const LabelRow& label : labelTable) {
          EXPECT_EQ(at(label.labelX + 4.5, label.labelY + 4.5), label.country);
          EXPECT_EQ(at(label.armiesX + 6.5, label.armiesY + 3.5), label.country);
        }
        EXPECT_EQ(at(600.5, 100.5), std::nullopt);
        EXPECT_EQ(countryAtOutput(place, place.x - 1, place.y + place.height / 2), std::nullopt);
        EXPECT_EQ(countryAtOutput(place, place.x + place.width, place.y + 10), std::nullopt);
        if (panel) {
          EXPECT_EQ(countryAtOutput(place, layout.panel.x + 5, layout.panel.y + 20), std::nullopt);
        }
      }
    }
  }
  EXPECT_EQ(countryAtOutput({}, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace conquest
