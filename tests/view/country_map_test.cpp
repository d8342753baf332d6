#include "view/country_map.hpp"

#include <gtest/gtest.h>

#include "screen/board_tables.hpp"

namespace conquest {
namespace {

TEST(CountryMap, EveryLabelLiesInItsOwnCountrysBox) {
  const CountryMap map;
  for (const LabelRow& label : labelTable) {
    EXPECT_EQ(map.countryAt(label.labelX, label.labelY), label.country);
    // Inside the army count too (country 14's count starts on its box's left line).
    EXPECT_EQ(map.countryAt(label.armiesX + 2, label.armiesY + 2), label.country);
    const Rectangle box = map.box(label.country);
    EXPECT_GT(box.width, 8) << "country " << label.country;
    EXPECT_GT(box.height, 8) << "country " << label.country;
    EXPECT_LE(box.x, label.labelX);
    EXPECT_LE(box.y, label.labelY);
  }
}

TEST(CountryMap, LinesSeaMessagesAndPointsOffThePictureAreNoCountry) {
  const CountryMap map;
  const OutlineSegment first = boardOutline[0];
  EXPECT_EQ(map.countryAt(first.x1, first.y1), std::nullopt);  // on a line
  EXPECT_EQ(map.countryAt(2, 2), std::nullopt);                // outside every box
  EXPECT_EQ(map.countryAt(320, 23 * 14 - 7), std::nullopt);    // the message rows
  EXPECT_EQ(map.countryAt(-1, 10), std::nullopt);
  EXPECT_EQ(map.countryAt(10, 350), std::nullopt);
  EXPECT_EQ(map.box(0).width, 0);
  EXPECT_EQ(map.box(44).width, 0);
}

}  // namespace
}  // namespace conquest
