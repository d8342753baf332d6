#include "view/ownership_tints.hpp"

#include <vector>

#include "screen/board_tables.hpp"
#include "view/board_hit_test.hpp"
#include "world/continents.hpp"

namespace conquest {

namespace {

// The band of a continent's outline reaches this many pixels across a border line: with the
// board's one-pixel lines, the two pixels next to the line on each side.
constexpr int edgeReach = 3;

// For every picture pixel, whether it is on the band along its continent's edge. Each pixel has
// a label: its continent, the sea (no country and no line of the board), or nothing (a line, which
// both sides share). A country pixel is on the edge when a pixel with another label than its own
// lies within `edgeReach` of it, found by spreading each label's bit over the square around it.
class ContinentEdges {
 public:
  static const ContinentEdges& get() {
    static const ContinentEdges edges;
    return edges;
  }
  bool at(int x, int y) const {
    if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return false;
    return edge_[static_cast<std::size_t>(y * screenWidth + x)] != 0;
  }

 private:
  ContinentEdges() : edge_(static_cast<std::size_t>(screenWidth * screenHeight), 0) {
    std::array<std::uint8_t, countryCount + 1> continentOf{};
    for (int n = 0; n < continentCount; ++n) {
      const Continent& land = continents[static_cast<std::size_t>(n)];
      for (int i = 0; i < land.memberCount; ++i) {
        continentOf[static_cast<std::size_t>(land.members[static_cast<std::size_t>(i)])] =
            static_cast<std::uint8_t>(n);
      }
    }
    PixelBuffer lines;
    lines.clear();
    for (const OutlineSegment& segment : boardOutline) {
      lines.drawLine(segment.x1, segment.y1, segment.x2, segment.y2);
    }
    constexpr std::uint8_t seaBit = 1u << continentCount;
    const std::size_t size = edge_.size();
    std::vector<std::uint8_t> own(size, 0);
    for (int y = 0; y < screenHeight; ++y) {
      for (int x = 0; x < screenWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * screenWidth + x);
        if (const std::optional<int> country = BoardRegions::get().countryAt(x, y)) {
          own[i] = static_cast<std::uint8_t>(1u << continentOf[static_cast<std::size_t>(*country)]);
        } else if (lines.pixels[i] == background) {
          own[i] = seaBit;
        }
      }
    }
    // The labels within reach, row by row and then column by column; off the picture is sea.
    std::vector<std::uint8_t> across(size, 0);
    for (int y = 0; y < screenHeight; ++y) {
      for (int x = 0; x < screenWidth; ++x) {
        std::uint8_t seen = 0;
        for (int d = -edgeReach; d <= edgeReach; ++d) {
          const int at = x + d;
          seen |= at < 0 || at >= screenWidth ? seaBit
                                              : own[static_cast<std::size_t>(y * screenWidth + at)];
        }
        across[static_cast<std::size_t>(y * screenWidth + x)] = seen;
      }
    }
    for (int y = 0; y < screenHeight; ++y) {
      for (int x = 0; x < screenWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * screenWidth + x);
        if (own[i] == 0 || own[i] == seaBit) continue;
        std::uint8_t seen = 0;
        for (int d = -edgeReach; d <= edgeReach; ++d) {
          const int at = y + d;
          seen |= at < 0 || at >= screenHeight
                      ? seaBit
                      : across[static_cast<std::size_t>(at * screenWidth + x)];
        }
        edge_[i] = (seen & static_cast<std::uint8_t>(~own[i])) != 0 ? 1 : 0;
      }
    }
  }

  std::vector<std::uint8_t> edge_;
};

}  // namespace

TintMode nextTintMode(TintMode mode) {
  switch (mode) {
    case TintMode::off:
      return TintMode::sides;
    case TintMode::sides:
      return TintMode::sidesAndContinents;
    case TintMode::sidesAndContinents:
      return TintMode::off;
  }
  return TintMode::off;
}

std::string_view tintModeWords(TintMode mode) {
  switch (mode) {
    case TintMode::off:
      return "tints off";
    case TintMode::sides:
      return "tints: sides";
    case TintMode::sidesAndContinents:
      return "tints: sides and continents";
  }
  return "";
}

std::string_view tintModeHeard(TintMode mode) {
  switch (mode) {
    case TintMode::off:
      return "Map tints off; the next step tints each side's countries";
    case TintMode::sides:
      return "Map tints: each side's countries; the next step outlines the continents too";
    case TintMode::sidesAndContinents:
      return "Map tints: each side's countries and the continents' outlines; the next step turns "
             "them off";
  }
  return "";
}

CountryOwners ownersOf(const WorldTable& world) {
  CountryOwners owners{};
  for (int country = 1; country <= countryCount; ++country) {
    owners[static_cast<std::size_t>(country)] = sideOf(world.owner(country));
  }
  return owners;
}

TintColours tintColours(Side side) {
  // Vermillion, sky blue and yellow of the Okabe-Ito palette, which viewers with every common
  // kind of colour blindness tell apart: the pattern's ink is dimmed so that the white lines and
  // numbers on top keep a contrast of at least 3 to 1, and the inks differ in lightness too; the
  // wash over the country is about a quarter of the colour's strength.
  switch (side) {
    case Side::human:
      return {0xFF152D3A, 0xFF3C7EA3};
    case Side::sovietBlock:
      return {0xFF351700, 0xFF803800};
    case Side::commonMarket:
      return {0xFF3C3911, 0xFF958D29};
  }
  return {};
}

bool patternInks(Side side, int x, int y) {
  switch (side) {
    case Side::human:
      return x % 4 == 1 && y % 3 == 1;  // a grid of dots
    case Side::sovietBlock:
      return (x + y) % 5 == 0;  // diagonal hatching
    case Side::commonMarket:
      return y % 4 == 0;  // horizontal lines
  }
  return false;
}

bool onContinentEdge(int x, int y) {
  return ContinentEdges::get().at(x, y);
}

void paintTints(const PixelBuffer& picture, const CountryOwners& owners, TintMode mode,
                PaintedPicture& out, PixelOrder order) {
  if (mode == TintMode::off) return;
  const bool continentsToo = mode == TintMode::sidesAndContinents;
  const auto painted = [order](std::uint32_t colour) {
    return order == PixelOrder::rgbaBytes ? inByteOrder(colour) : colour;
  };
  const std::uint32_t outline = painted(continentOutlineColour);
  std::array<TintColours, 3> colours{};
  for (const Side side : {Side::commonMarket, Side::human, Side::sovietBlock}) {
    const TintColours plain = tintColours(side);
    colours[static_cast<std::size_t>(side)] = {painted(plain.wash), painted(plain.pattern)};
  }
  const BoardRegions& regions = BoardRegions::get();
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * screenWidth + x);
      if (picture.pixels[i] != background) continue;
      const std::optional<int> country = regions.countryAt(x, y);
      if (!country) continue;
      if (continentsToo && onContinentEdge(x, y)) {
        out[i] = outline;
        continue;
      }
      const std::optional<Side> owner = owners[static_cast<std::size_t>(*country)];
      if (!owner) continue;
      const TintColours& side = colours[static_cast<std::size_t>(*owner)];
      out[i] = patternInks(*owner, x, y) ? side.pattern : side.wash;
    }
  }
}

}  // namespace conquest
