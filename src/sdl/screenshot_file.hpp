#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "screen/picture.hpp"

namespace conquest {

// The name of a saved picture taken at local time `time`: conquest-YYYYMMDD-HHMMSS.png, and for
// the second and later attempts in the same second conquest-YYYYMMDD-HHMMSS-N.png.
std::string screenshotName(const std::tm& time, int attempt);

// The first name for `time` that `exists` says is free; empty when none of the first 1000 is.
std::string freeScreenshotName(const std::tm& time,
                               const std::function<bool(const std::string&)>& exists);

// Saves the 640 x 350 picture in the current folder under the first free name for the present
// time. Returns the name, or an empty name with the reason in `error`.
std::string saveScreenshot(const Picture& picture, std::string& error);

}  // namespace conquest
