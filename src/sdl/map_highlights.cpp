/*
 * Outlines countries over the picture with rings, each built from BoardRegions edge runs in
 * picture pixels. Dashes are cut in picture pixels and only then passed through mapToOutput, so
 * the pattern scales with the picture. drawMapHighlights sets the painting order: neighbours, then
 * the attack, then the hovered country, with a later ring covering an earlier one where they share
 * pixels.
 */
#include "sdl/map_highlights.hpp"

#include <algorithm>
#include <vector>

#include "view/board_hit_test.hpp"

namespace conquest {

namespace {

// Picture pixels drawn and skipped along a ring.
struct Dash {
  int on;
  int off;
};
constexpr Dash solid{1, 0};
constexpr Dash dashed{5, 3};
constexpr Dash dotted{1, 2};

constexpr std::uint32_t attackerColour = 0xFFFF6A3D;
constexpr std::uint32_t defenderColour = 0xFF3DC8FF;
constexpr std::uint32_t hoverColour = 0xFFFFE14D;
constexpr std::uint32_t neighbourColour = 0xFFB0B0B0;

void drawRing(SDL_Renderer* renderer, Rectangle place, int country, int depth, Dash dash,
              std::uint32_t colour) {
  SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(colour >> 16),
                         static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour), 255);
  std::vector<SDL_Rect> rects;
  const int period = dash.on + dash.off;
  for (const EdgeRun& run : BoardRegions::get().ring(country, depth)) {
    const int along = run.horizontal ? run.x : run.y;
    // With `dashed` (period 8), a horizontal run at x 6 of length 10 skips 6 and 7, draws 8 to 12
    // as one rectangle, then skips from 13 past its end.
    for (int at = along; at < along + run.length;) {
      // Dashes are counted along the picture from 0, so that they line up from row to row.
      const int phase = at % period;
      const int length = phase < dash.on ? std::min(dash.on - phase, along + run.length - at) : 0;
      if (length > 0) {
        const Rectangle pixels =
            run.horizontal ? Rectangle{at, run.y, length, 1} : Rectangle{run.x, at, 1, length};
        const Rectangle drawn = mapToOutput(place, pixels);
        rects.push_back({drawn.x, drawn.y, drawn.width, drawn.height});
        at += length;
      } else {
        at += period - phase;
      }
    }
  }
  if (!rects.empty()) SDL_RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace

void drawMapHighlights(SDL_Renderer* renderer, Rectangle place, const MapHighlights& marks) {
  for (const int neighbour : marks.neighbours) {
    drawRing(renderer, place, neighbour, 0, dotted, neighbourColour);
  }
  if (marks.defender >= 1) {
    const int depths = marks.attackUnderWay ? 2 : 1;
    for (int depth = 0; depth < depths; ++depth) {
      if (marks.attacker >= 1)
        drawRing(renderer, place, marks.attacker, depth, solid, attackerColour);
      drawRing(renderer, place, marks.defender, depth, dashed, defenderColour);
    }
  }
  if (marks.hovered) {
    drawRing(renderer, place, *marks.hovered, 0, solid, hoverColour);
    // Depth 1 stays free between the two hover rings, so a hovered country in an attack under way
    // still shows its attack ring there.
    drawRing(renderer, place, *marks.hovered, 2, solid, hoverColour);
  }
}

}  // namespace conquest
