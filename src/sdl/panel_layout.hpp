#pragma once

#include "sdl/panel_font.hpp"
#include "sdl/window_geometry.hpp"

namespace conquest {

// The panel beside the picture is half the picture's width at scale 1 (320 pixels): 40 columns
// of the 8 x 14 text font at the picture's own horizontal scale.
inline constexpr int panelBaseWidth = 320;

// The cells the panel's rows are laid out for (the start-up size's, at every scale): where the
// 8 x 14 font at its own size gives fewer, the panel takes the 6 x 8 font.
inline constexpr int panelFullColumns = 39;
inline constexpr int panelFullRows = 34;

// Where the picture and the panel go in an output of a given size.
struct PanelLayout {
  Rectangle picture;  // the picture's place, of its shape (as letterbox() gives without a panel)
  Rectangle panel;    // empty when the panel is hidden
  Rectangle text;     // the panel's cells, half a cell in from its left edge, centred upright
  PanelFont font = PanelFont::text;
  double textScale = 1;  // the panel's text is drawn this many output pixels a font pixel
  int columns = 0;       // cells of the font at that scale
  int rows = 0;
  // A cell's size in output pixels.
  double cellWidth() const { return cellOf(font).width * textScale; }
  double cellHeight() const { return cellOf(font).height * textScale; }
  friend constexpr bool operator==(const PanelLayout&, const PanelLayout&) = default;
};

// The window size at start when it shows the panel: `scale` times the picture's base size with
// the panel beside it (960 x 480, or 960 x 350 with square pixels), or for scale 0 the largest
// whole multiple of that which fits in `usable`, never less than one.
Size initialWindowSizeWithPanel(Aspect aspect, int scale, Size usable);

// The picture and the panel in an output. With the panel, the picture and the panel together
// keep the shape of the start-up size, centred; the panel then takes everything right of the
// picture, the whole height. Without it, the picture is letterboxed in the whole output.
PanelLayout panelLayout(Aspect aspect, Size output, bool panelShown);

}  // namespace conquest
