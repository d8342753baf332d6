/*
 * Checks that a screenshot is named after its date and time, with a counter added when that name
 * is taken.
 */
#include <gtest/gtest.h>

#include <set>

#include "sdl/screenshot_file.hpp"

namespace conquest {
namespace {

TEST(ScreenshotName, DateAndTimeThenACounterForNamesTaken) {
  std::tm time{};
  // std::tm counts years from 1900 and months from 0, so month 2 prints as 03.
  time.tm_year = 2024 - 1900;
  time.tm_mon = 2;
  time.tm_mday = 9;
  time.tm_hour = 7;
  time.tm_min = 5;
  time.tm_sec = 3;
  EXPECT_EQ(screenshotName(time, 1), "conquest-20240309-070503.png");
  EXPECT_EQ(screenshotName(time, 2), "conquest-20240309-070503-2.png");

  std::set<std::string> taken;
  const auto exists = [&taken](const std::string& name) { return taken.count(name) > 0; };
  EXPECT_EQ(freeScreenshotName(time, exists), "conquest-20240309-070503.png");
  taken.insert("conquest-20240309-070503.png");
  taken.insert("conquest-20240309-070503-2.png");
  EXPECT_EQ(freeScreenshotName(time, exists), "conquest-20240309-070503-3.png");
  // With no name free the search ends and gives an empty string.
  EXPECT_EQ(freeScreenshotName(time, [](const std::string&) { return true; }), "");
}

}  // namespace
}  // namespace conquest
