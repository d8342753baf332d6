#include "sdl/panel_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace conquest {

namespace {

Size combinedBase(Aspect aspect) {
  const Size picture = baseSize(aspect);
  return {picture.width + panelBaseWidth, picture.height};
}

}  // namespace

Size initialWindowSizeWithPanel(Aspect aspect, int scale, Size usable) {
  const Size base = combinedBase(aspect);
  int factor = scale;
  if (factor <= 0) factor = std::min(usable.width / base.width, usable.height / base.height);
  factor = std::clamp(factor, 1, maxWindowScale);
  return {base.width * factor, base.height * factor};
}

PanelLayout panelLayout(Aspect aspect, Size output, bool panelShown) {
  PanelLayout layout;
  if (!panelShown || output.width <= 0 || output.height <= 0) {
    layout.picture = letterbox(aspect, output);
    return layout;
  }
  const Size base = combinedBase(aspect);
  // The largest rectangle of the combined shape, centred (rounded as the letterbox is).
  const std::int64_t w = output.width, h = output.height;
  std::int64_t width = w, height = h;
  if (w * base.height <= h * base.width) {
    height = std::min(h, (2 * w * base.height + base.width) / (2 * base.width));
  } else {
    width = std::min(w, (2 * h * base.width + base.height) / (2 * base.height));
  }
  const std::int64_t pictureWidth = std::max<std::int64_t>(
      1, (2 * width * baseSize(aspect).width + base.width) / (2 * base.width));
  const int left = static_cast<int>((w - width) / 2);
  layout.picture = {left, static_cast<int>((h - height) / 2), static_cast<int>(pictureWidth),
                    static_cast<int>(std::max<std::int64_t>(height, 1))};
  const int panelLeft = layout.picture.x + layout.picture.width;
  layout.panel = {panelLeft, 0, std::max(output.width - panelLeft, 0), output.height};
  // Whole font pixels, never fewer than one, so that a 0 never reads as an 8 at any size: the
  // game's 8 x 14 font where it holds the panel's full cells at its own size, at the largest
  // whole multiple up to the picture's own scale (39 columns at every scale where the panel has
  // its base width); in a smaller panel (a window smaller than the start-up size, or the square
  // pixels' 350 rows) the 6 x 8 font at its own size, where the rows wrap to the cells there are.
  // (The 6 x 8 font doubled would take more room than the 8 x 14 one, both ways.)
  const int across = layout.panel.width, down = layout.panel.height;
  const Size text = cellOf(PanelFont::text);
  if (across / text.width - 1 >= panelFullColumns && down / text.height >= panelFullRows) {
    layout.font = PanelFont::text;
    layout.textScale = std::max(1, std::min(across / panelBaseWidth, down / 480));
  } else {
    layout.font = PanelFont::small;
    layout.textScale = 1;
  }
  const double cellWidth = layout.cellWidth(), cellHeight = layout.cellHeight();
  layout.columns = std::max(static_cast<int>(layout.panel.width / cellWidth) - 1, 0);
  layout.rows = static_cast<int>(layout.panel.height / cellHeight);
  const int textWidth = static_cast<int>(std::lround(layout.columns * cellWidth));
  const int textHeight = static_cast<int>(std::lround(layout.rows * cellHeight));
  layout.text = {layout.panel.x + static_cast<int>(cellWidth / 2),
                 layout.panel.y + (layout.panel.height - textHeight) / 2, textWidth, textHeight};
  return layout;
}

}  // namespace conquest
