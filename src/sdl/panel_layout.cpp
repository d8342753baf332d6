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
  // Whole font pixels, at most the picture's own scale, and never fewer than one: the panel's text
  // is the game's 8 x 14 font drawn at the size it was made for, or a whole multiple of it, so a
  // 0 never reads as an 8 at any size. Where the panel has its base width that gives 39 columns at
  // every scale; a narrower panel (a window smaller than the start-up size) holds fewer columns and
  // rows, and its rows wrap to them.
  layout.textScale =
      std::max(1, std::min(layout.panel.width / panelBaseWidth, layout.panel.height / 480));
  const double cellWidth = 8 * layout.textScale, cellHeight = 14 * layout.textScale;
  if (cellWidth <= 0) return layout;
  layout.columns = std::max(static_cast<int>(layout.panel.width / cellWidth) - 1, 0);
  layout.rows = static_cast<int>(layout.panel.height / cellHeight);
  const int textWidth = static_cast<int>(std::lround(layout.columns * cellWidth));
  const int textHeight = static_cast<int>(std::lround(layout.rows * cellHeight));
  layout.text = {layout.panel.x + static_cast<int>(cellWidth / 2),
                 layout.panel.y + (layout.panel.height - textHeight) / 2, textWidth, textHeight};
  return layout;
}

}  // namespace conquest
