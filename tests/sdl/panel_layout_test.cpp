// The window's layout of the picture and the panel beside it.
#include "sdl/panel_layout.hpp"

#include <gtest/gtest.h>

#include <string>

namespace conquest {
namespace {

// These short names shadow nothing in the cases below and keep each table row on one line.
constexpr PanelFont text = PanelFont::text, small = PanelFont::small;

TEST(PanelLayout, ThePictureKeepsItsShapeAndThePanelTakesTheRight) {
  struct Case {
    Aspect aspect;
    Size output;
    Rectangle picture;
    Rectangle panel;
    PanelFont font;
    double textScale;
    int columns, rows;
  };
  // In these cases the rows are the whole cells that fit in the panel's height, and the columns
  // are one fewer than would fit in its width: 320 pixels hold 40 cells of 8, yet 39 are expected,
  // and 480 / 14 gives 34 rows. Picture and panel, at half the picture's width, are centred
  // together, then the panel stretches to the right edge. At 2000 x 960 the pair takes 1280 + 640
  // = 1920, so the left bar is 40 and the panel 680 wide.
  const Case cases[] = {
      {Aspect::screen43, {960, 480}, {0, 0, 640, 480}, {640, 0, 320, 480}, text, 1, 39, 34},
      {Aspect::screen43, {1920, 960}, {0, 0, 1280, 960}, {1280, 0, 640, 960}, text, 2, 39, 34},
      {Aspect::screen43, {1920, 1080}, {0, 60, 1280, 960}, {1280, 0, 640, 1080}, text, 2, 39, 38},
      {Aspect::square, {1920, 700}, {0, 0, 1280, 700}, {1280, 0, 640, 700}, text, 1, 79, 50},
      {Aspect::screen43, {2000, 960}, {40, 0, 1280, 960}, {1320, 0, 680, 960}, text, 2, 41, 34},
      // Where the 8 x 14 font at its own size holds fewer than 39 columns or 34 rows, the 6 x 8
      // one at its own size (never smoothed smaller).
      {Aspect::screen43, {480, 240}, {0, 0, 320, 240}, {320, 0, 160, 240}, small, 1, 25, 30},
      {Aspect::screen43, {500, 300}, {0, 25, 333, 250}, {333, 0, 167, 300}, small, 1, 26, 37},
      {Aspect::screen43, {800, 400}, {0, 0, 533, 400}, {533, 0, 267, 400}, small, 1, 43, 50},
      {Aspect::square, {960, 350}, {0, 0, 640, 350}, {640, 0, 320, 350}, small, 1, 52, 43},
      {Aspect::square, {1920, 600}, {137, 0, 1097, 600}, {1234, 0, 686, 600}, text, 1, 84, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.output.width) + "x" + std::to_string(c.output.height));
    const PanelLayout layout = panelLayout(c.aspect, c.output, true);
    EXPECT_EQ(layout.picture, c.picture);
    EXPECT_EQ(layout.panel, c.panel);
    EXPECT_EQ(layout.font, c.font);
    // Comparing doubles exactly works here because each expected scale is a whole number.
    EXPECT_EQ(layout.textScale, c.textScale);
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.rows, c.rows);
    // The cells lie inside the panel.
    EXPECT_GE(layout.text.x, layout.panel.x);
    EXPECT_LE(layout.text.x + layout.text.width, layout.panel.x + layout.panel.width);
    EXPECT_GE(layout.text.y, 0);
    EXPECT_LE(layout.text.y + layout.text.height, c.output.height);
    // Hidden, the panel gives its room back to the picture.
    const PanelLayout hidden = panelLayout(c.aspect, c.output, false);
    EXPECT_EQ(hidden.picture, letterbox(c.aspect, c.output));
    EXPECT_EQ(hidden.panel, Rectangle{});
  }
  // An output with no area must yield an empty panel even though one is asked for.
  EXPECT_EQ(panelLayout(Aspect::screen43, {0, 0}, true).panel, Rectangle{});
}

TEST(PanelLayout, TheWindowGrowsToHoldThePanel) {
  EXPECT_EQ(initialWindowSizeWithPanel(Aspect::screen43, 0, {1920, 1080}), (Size{1920, 960}));
  // A scale of 0 leaves the choice to the size given last: 1920 wide is too much for 1366, so the
  // window drops to 960 x 480.
  EXPECT_EQ(initialWindowSizeWithPanel(Aspect::screen43, 0, {1366, 768}), (Size{960, 480}));
  EXPECT_EQ(initialWindowSizeWithPanel(Aspect::square, 0, {1920, 1080}), (Size{1920, 700}));
  // An explicit scale is kept even where the window outgrows that size: 3 x 960 by 3 x 480.
  EXPECT_EQ(initialWindowSizeWithPanel(Aspect::screen43, 3, {1024, 768}), (Size{2880, 1440}));
  EXPECT_EQ(initialWindowSizeWithPanel(Aspect::screen43, 0, {0, 0}), (Size{960, 480}));
}

}  // namespace
}  // namespace conquest
