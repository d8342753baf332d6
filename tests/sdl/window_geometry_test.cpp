/*
 * Checks the arithmetic that places a 640 x 350 picture in a window: the size the window opens
 * with, the letterboxed rectangle inside an output, where a part of the picture lands in that
 * rectangle, and the whole factors the picture is enlarged by. Tables pair inputs with expected
 * results, and a sweep over many output sizes checks the letterbox's general rules. No window is
 * opened, as the functions under test work on plain sizes and rectangles.
 */
#include "sdl/window_geometry.hpp"

#include <gtest/gtest.h>

namespace conquest {
namespace {

TEST(WindowGeometry, InitialSizeIsTheLargestWholeMultipleThatFits) {
  struct Case {
    Aspect aspect;
    int scale;
    Size usable;
    Size expected;
  };
  // One multiple is 640 x 480 for screen43 and 640 x 350 for square. A scale of 0 or below picks
  // the multiple from the usable size: 1050 rows hold 480 twice, so 1280 x 960, while 959 rows
  // hold it once. A scale above 0 disregards the usable size and is capped at maxWindowScale.
  const Case cases[] = {
      {Aspect::screen43, 0, {1920, 1080}, {1280, 960}},
      {Aspect::screen43, 0, {1920, 1050}, {1280, 960}},
      {Aspect::screen43, 0, {1920, 959}, {640, 480}},
      {Aspect::screen43, 0, {2560, 1440}, {1920, 1440}},
      {Aspect::screen43, 0, {3840, 2160}, {2560, 1920}},
      {Aspect::screen43, 0, {1024, 768}, {640, 480}},
      {Aspect::screen43, 0, {800, 400}, {640, 480}},  // never below one multiple
      {Aspect::screen43, 0, {0, 0}, {640, 480}},      // unknown desktop
      {Aspect::square, 0, {1920, 1080}, {1920, 1050}},
      {Aspect::square, 0, {1366, 768}, {1280, 700}},
      {Aspect::screen43, 1, {3840, 2160}, {640, 480}},
      {Aspect::screen43, 3, {1024, 768}, {1920, 1440}},  // an explicit scale is kept
      {Aspect::square, 2, {1920, 1080}, {1280, 700}},
      {Aspect::screen43, 1000000, {1920, 1080}, {640 * maxWindowScale, 480 * maxWindowScale}},
      {Aspect::screen43, -5, {1920, 1080}, {1280, 960}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(initialWindowSize(c.aspect, c.scale, c.usable), c.expected)
        << "scale " << c.scale << " usable " << c.usable.width << "x" << c.usable.height;
  }
}

TEST(WindowGeometry, LetterboxKeepsTheShapeCentredWithBars) {
  struct Case {
    Aspect aspect;
    Size output;
    Rectangle expected;
  };
  // In 1920 x 1080 the height decides: 1080 x 4 / 3 is 1440 columns, and the spare 480 split into
  // 240 on each side. An odd spare pixel goes to the right or the bottom, so 641 columns still
  // start at 0.
  const Case cases[] = {
      {Aspect::screen43, {1280, 960}, {0, 0, 1280, 960}},
      {Aspect::screen43, {1920, 1080}, {240, 0, 1440, 1080}},  // bars left and right
      {Aspect::screen43, {1280, 1200}, {0, 120, 1280, 960}},   // bars above and below
      {Aspect::screen43, {641, 480}, {0, 0, 640, 480}},        // odd spare pixel
      {Aspect::screen43, {1001, 1001}, {0, 125, 1001, 751}},   // 750.75 rounds up
      {Aspect::square, {1280, 700}, {0, 0, 1280, 700}},
      {Aspect::square, {1920, 1080}, {0, 15, 1920, 1050}},
      {Aspect::screen43, {1, 1}, {0, 0, 1, 1}},  // never an empty picture in a live window
      {Aspect::screen43, {0, 600}, {0, 0, 0, 0}},
      {Aspect::screen43, {-3, 600}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(letterbox(c.aspect, c.output), c.expected)
        << "output " << c.output.width << "x" << c.output.height;
  }
}

// The steps of 37 and 41 reach sizes that do not divide evenly by the shape's ratio, where
// rounding up could push an edge one pixel outside the output.
TEST(WindowGeometry, LetterboxStaysInsideEveryOutput) {
  for (Aspect aspect : {Aspect::screen43, Aspect::square}) {
    for (int width = 1; width <= 4000; width += 37) {
      for (int height = 1; height <= 3000; height += 41) {
        const Rectangle r = letterbox(aspect, {width, height});
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.width, width);
        ASSERT_LE(r.y + r.height, height);
        // One side always fills the output.
        ASSERT_TRUE(r.width == width || r.height == height) << width << "x" << height;
      }
    }
  }
  // Huge outputs do not overflow.
  const Rectangle huge = letterbox(Aspect::screen43, {2000000000, 2000000000});
  // Three times 2000000000 does not fit in a 32-bit int, so scaling by 3 / 4 must not form that
  // product in one.
  EXPECT_EQ(huge.width, 2000000000);
  EXPECT_EQ(huge.height, 1500000000);
}

TEST(WindowGeometry, PictureRectanglesMapOntoTheirPlace) {
  // Whole multiples: exact.
  EXPECT_EQ(mapToOutput({0, 0, 1280, 700}, {160, 25, 8, 2}), (Rectangle{320, 50, 16, 4}));
  // 4:3 between bars: 1440 x 1080 at x 240; rows 480/350 times as tall as wide, rounded.
  EXPECT_EQ(mapToOutput({240, 0, 1440, 1080}, {0, 0, 640, 350}), (Rectangle{240, 0, 1440, 1080}));
  // Row 25 lands at 25 x 960 / 350 = 68.57, rounded to 69, and two rows cover 5.49, rounded to 5.
  EXPECT_EQ(mapToOutput({0, 0, 1280, 960}, {160, 25, 8, 2}), (Rectangle{320, 69, 16, 5}));
  // Shrunk below the picture's size: never empty.
  EXPECT_EQ(mapToOutput({0, 0, 64, 35}, {160, 25, 8, 2}), (Rectangle{16, 3, 1, 1}));
}

TEST(WindowGeometry, EnlargeFactorsCoverTheTargetWithinTheTextureLimit) {
  struct Case {
    Size target;
    Size limit;
    Factors expected;
  };
  // Each factor is the target's side over 640 or 350, rounded up: 1440 / 640 = 2.25 gives 3 and
  // 1080 / 350 = 3.09 gives 4. A limit of 0 sets no cap, while 2048 allows 3 x 640 and 5 x 350 at
  // most.
  const Case cases[] = {
      {{640, 350}, {0, 0}, {1, 1}},
      {{640, 480}, {0, 0}, {1, 2}},  // 640 x 700, shrunk to 480 rows
      {{1280, 960}, {0, 0}, {2, 3}},
      {{1281, 960}, {0, 0}, {3, 3}},
      {{1440, 1080}, {0, 0}, {3, 4}},
      {{2880, 2160}, {0, 0}, {5, 7}},
      {{320, 240}, {0, 0}, {1, 1}},  // smaller than the picture: shrink only
      {{0, 0}, {0, 0}, {1, 1}},
      {{2880, 2160}, {2048, 2048}, {3, 5}},
      {{2880, 2160}, {100, 100}, {1, 1}},  // never below one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(enlargeFactors(c.target, c.limit), c.expected)
        << "target " << c.target.width << "x" << c.target.height;
  }
}

}  // namespace
}  // namespace conquest
