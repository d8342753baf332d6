/*
 * Names a picture after the local second in which it is saved and writes it as a PNG.
 * saveScreenshot reads the clock once, has freeScreenshotName try numbered names until its
 * callback reports one unused, and passes that name to writePng.
 */
#include "sdl/screenshot_file.hpp"

#include <array>
#include <cstdio>
#include <filesystem>

#include "host/png_writer.hpp"

namespace conquest {

namespace {
constexpr int maxAttempts = 1000;
}

std::string screenshotName(const std::tm& time, int attempt) {
  std::array<char, 64> name{};
  // std::tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 gives 202401.
  const int year = time.tm_year + 1900;
  if (attempt <= 1) {
    std::snprintf(name.data(), name.size(), "conquest-%04d%02d%02d-%02d%02d%02d.png", year,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
  } else {
    std::snprintf(name.data(), name.size(), "conquest-%04d%02d%02d-%02d%02d%02d-%d.png", year,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, attempt);
  }
  return name.data();
}

std::string freeScreenshotName(const std::tm& time,
                               const std::function<bool(const std::string&)>& exists) {
  for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
    std::string name = screenshotName(time, attempt);
    if (!exists(name)) return name;
  }
  return {};
}

std::string saveScreenshot(const Picture& picture, std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) {
    error = "the local time is unknown";
    return {};
  }
  const std::string name = freeScreenshotName(local, [](const std::string& candidate) {
    // A check that fails returns false, so the name counts as free and the write itself then
    // decides.
    std::error_code ignored;
    return std::filesystem::exists(candidate, ignored);
  });
  if (name.empty()) {
    error = "no free file name for this second";
    return {};
  }
  if (!writePng(name, picture, error)) return {};
  return name;
}

}  // namespace conquest
