#include "view/ownership_tints.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "view/board_hit_test.hpp"
#include "world/continents.hpp"

namespace conquest {
namespace {

constexpr std::array<Side, 3> allSides = {Side::commonMarket, Side::human, Side::sovietBlock};

// Countries 1..43 dealt round the three sides, and a board with the numbers' pixels lit in a
// few places inside countries, as the game's picture has them.
CountryOwners dealtOwners() {
  CountryOwners owners{};
  for (int c = 1; c <= countryCount; ++c) owners[static_cast<std::size_t>(c)] = allSides[c % 3];
  return owners;
}

int continentOf(int country) {
  for (int n = 0; n < continentCount; ++n) {
    if ((continentMasks[static_cast<std::size_t>(n)] >> country) & 1u) return n;
  }
  return -1;
}

// WCAG's relative luminance of an 0xFFRRGGBB colour.
double luminance(std::uint32_t colour) {
  const auto channel = [](std::uint32_t value) {
    const double c = static_cast<double>(value & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour >> 16) + 0.7152 * channel(colour >> 8) + 0.0722 * channel(colour);
}
double contrast(std::uint32_t a, std::uint32_t b) {
  const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
  return la > lb ? la / lb : lb / la;
}

// Each mode paints only the background inside countries, never a lit pixel and never the sea;
// the sides' tints are their own colours, and the outline band the outline's.
TEST(OwnershipTints, EachModePaintsOnlyTheBackgroundInsideCountries) {
  const BoardRegions& regions = BoardRegions::get();
  auto picture = std::make_unique<PixelBuffer>();
  picture->clear();
  for (int x = 20; x < 40; ++x) picture->set(x, 30);  // lit pixels inside country 1
  ASSERT_EQ(regions.countryAt(30, 30), 1);
  const CountryOwners owners = dealtOwners();
  constexpr std::uint32_t untouched = 0x12345678;
  for (const TintMode mode : {TintMode::off, TintMode::sides, TintMode::sidesAndContinents}) {
    SCOPED_TRACE(std::string(tintModeWords(mode)));
    auto out = std::make_unique<PaintedPicture>();
    out->fill(untouched);
    paintTints(*picture, owners, mode, *out);
    int painted = 0, outlined = 0;
    for (int y = 0; y < screenHeight; ++y) {
      for (int x = 0; x < screenWidth; ++x) {
        const std::uint32_t seen = (*out)[static_cast<std::size_t>(y * screenWidth + x)];
        const std::optional<int> country = regions.countryAt(x, y);
        const bool paintable = mode != TintMode::off && country && picture->at(x, y) == background;
        if (!paintable) {
          ASSERT_EQ(seen, untouched) << x << "," << y;
          continue;
        }
        ++painted;
        const Side owner = *owners[static_cast<std::size_t>(*country)];
        const TintColours colours = tintColours(owner);
        if (mode == TintMode::sidesAndContinents && onContinentEdge(x, y)) {
          ASSERT_EQ(seen, continentOutlineColour);
          ++outlined;
        } else {
          ASSERT_EQ(seen, patternInks(owner, x, y) ? colours.pattern : colours.wash);
        }
      }
    }
    EXPECT_EQ(painted > 0, mode != TintMode::off);
    EXPECT_EQ(outlined > 0, mode == TintMode::sidesAndContinents);
  }
  // The page's layer: the same pixels in canvas byte order, opaque.
  auto layer = std::make_unique<PaintedPicture>();
  layer->fill(0);
  paintTints(*picture, owners, TintMode::sides, *layer, PixelOrder::rgbaBytes);
  const std::uint32_t washed = (*layer)[static_cast<std::size_t>(40 * screenWidth + 30)];
  const std::uint32_t wash = tintColours(*owners[1]).wash;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&washed);
  EXPECT_EQ(bytes[0], (wash >> 16) & 0xFF);
  EXPECT_EQ(bytes[1], (wash >> 8) & 0xFF);
  EXPECT_EQ(bytes[2], wash & 0xFF);
  EXPECT_EQ(bytes[3], 0xFF);
}

// Next to a border line between two countries, the outline band shows exactly where the
// continents differ; next to the sea it always shows; deep inside a country never.
TEST(OwnershipTints, TheContinentsOutlineFollowsTheirEdgesAndNotTheirInnerBorders) {
  const BoardRegions& regions = BoardRegions::get();
  std::set<bool> bordersSeen;
  for (int y = 3; y < screenHeight - 3; ++y) {
    for (int x = 3; x < screenWidth - 3; ++x) {
      for (const auto& [sx, sy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        const std::optional<int> here = regions.countryAt(x, y);
        const std::optional<int> across = regions.countryAt(x + 2 * sx, y + 2 * sy);
        if (!here || !across || *here == *across || regions.countryAt(x + sx, y + sy)) continue;
        // Only the two countries and lines within reach: the band depends on them alone.
        bool plain = true;
        for (int dy = -3; dy <= 3 && plain; ++dy) {
          for (int dx = -3; dx <= 3 && plain; ++dx) {
            const std::optional<int> c = regions.countryAt(x + dx, y + dy);
            // A pixel of no country next to one is a line; the sea lies beyond the lines.
            const int px = x + dx, py = y + dy;
            plain = c ? (*c == *here || *c == *across)
                      : regions.countryAt(px + 1, py) || regions.countryAt(px - 1, py) ||
                            regions.countryAt(px, py + 1) || regions.countryAt(px, py - 1);
          }
        }
        if (!plain) continue;
        const bool differ = continentOf(*here) != continentOf(*across);
        EXPECT_EQ(onContinentEdge(x, y), differ) << x << "," << y;
        bordersSeen.insert(differ);
      }
    }
  }
  EXPECT_EQ(bordersSeen.size(), 2u);  // both kinds of border were found
  ASSERT_EQ(regions.countryAt(6, 30), 1);
  EXPECT_TRUE(onContinentEdge(6, 30));    // the sea beyond the left line
  EXPECT_FALSE(onContinentEdge(30, 30));  // the middle of country 1
  EXPECT_FALSE(onContinentEdge(2, 30));   // the sea itself
}

// The sides differ by shape and by lightness, not by hue alone, and the map's white lines and
// numbers keep a contrast of 3 to 1 over every tint.
TEST(OwnershipTints, TheSidesDifferInShapeAndLightnessAndTheLinesStayReadable) {
  std::array<std::vector<bool>, 3> shapes;
  for (const Side side : allSides) {
    std::vector<bool>& shape = shapes[static_cast<std::size_t>(side)];
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 20; ++x) shape.push_back(patternInks(side, x, y));
    }
    const auto inked = std::count(shape.begin(), shape.end(), true);
    EXPECT_GT(inked, 0);
    EXPECT_LT(inked, static_cast<long>(shape.size() / 3));
    const TintColours colours = tintColours(side);
    for (const std::uint32_t colour : {colours.wash, colours.pattern}) {
      EXPECT_GE(contrast(0xFFFFFFFF, colour), 3.0) << std::hex << colour;
    }
  }
  EXPECT_NE(shapes[0], shapes[1]);
  EXPECT_NE(shapes[1], shapes[2]);
  EXPECT_NE(shapes[0], shapes[2]);
  EXPECT_GE(contrast(0xFFFFFFFF, continentOutlineColour), 3.0);
  for (std::size_t a = 0; a < 3; ++a) {
    for (std::size_t b = a + 1; b < 3; ++b) {
      EXPECT_GE(contrast(tintColours(allSides[a]).pattern, tintColours(allSides[b]).pattern), 1.3);
    }
  }
}

TEST(OwnershipTints, TheKeyStepsThroughTheModesAndBack) {
  EXPECT_EQ(nextTintMode(TintMode::off), TintMode::sides);
  EXPECT_EQ(nextTintMode(TintMode::sides), TintMode::sidesAndContinents);
  EXPECT_EQ(nextTintMode(TintMode::sidesAndContinents), TintMode::off);
}

}  // namespace
}  // namespace conquest
