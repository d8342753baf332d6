#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/pixel_buffer.hpp"
#include "view/picture_paint.hpp"
#include "world/world.hpp"

namespace conquest {

// Ownership at a glance: each side's countries shown with a soft tint and a pattern of their own,
// and the continents outlined, painted only onto the picture's background inside the countries,
// so the map's lines, numbers and markers stand on top exactly as the game drew them. The three
// patterns differ in shape (a dot grid for the human, diagonal hatching for the Soviet Block,
// horizontal lines for the Common Market) and the tints are taken from a palette that colour-blind
// viewers tell apart, so neither the hue nor the shape alone carries the meaning.
//
// The tints are never part of the game's picture: PrintScreen, --screenshot, the dumps and every
// comparison with the headless picture see the picture without them.

// What is shown: nothing (the game's picture alone), the sides' tints, or the tints and the
// continents' outlines. One key steps through them in this order and back to the start.
enum class TintMode { off, sides, sidesAndContinents };

TintMode nextTintMode(TintMode mode);

// The mode in a few words, for the front ends to say what the key did.
std::string_view tintModeWords(TintMode mode);
// The same in a sentence a screen reader reads well, with what the next step shows: "Map tints
// off; the next step tints each side's countries".
std::string_view tintModeHeard(TintMode mode);

// The owner of each country 1..43 (entry 0 unused), none where the owner slot holds no side's code.
using CountryOwners = std::array<std::optional<Side>, countryCount + 1>;
CountryOwners ownersOf(const WorldTable& world);

// A side's colours as 0xFFRRGGBB: the soft wash over its countries and its pattern's ink.
struct TintColours {
  std::uint32_t wash = 0;
  std::uint32_t pattern = 0;
};
TintColours tintColours(Side side);

// Whether a side's pattern inks picture pixel (x, y).
bool patternInks(Side side, int x, int y);

// The colour of the continents' outlines, as 0xFFRRGGBB.
inline constexpr std::uint32_t continentOutlineColour = 0xFFCC79A7;

// Whether picture pixel (x, y) lies on the band along the inside of its continent's edge (next to
// the sea or to a country of another continent); false off the countries.
bool onContinentEdge(int x, int y);

// Paints the tints of `mode` into `out` wherever `picture` shows its background inside a country,
// leaving every other pixel of `out` as it is; nothing at all with TintMode::off. The painted
// pixels are opaque. `out` may be the picture's own painted colours (the window) or a layer that
// starts transparent (the page, which lays it over its canvas).
void paintTints(const PixelBuffer& picture, const CountryOwners& owners, TintMode mode,
                PaintedPicture& out, PixelOrder order = PixelOrder::argbNumber);

}  // namespace conquest
