#pragma once

#include <memory>
#include <string>

#include "host/window_platform.hpp"

namespace conquest {

// The file name of the window module.
inline constexpr const char* windowModuleName = "conquest-window.so";

// The places the window module is looked for, in order, for a program at `program`: beside it
// (the build folder), then in `libdir`/conquest of the installation the program is in
// (../lib/conquest and the distribution's own library folder, relative to the program).
std::vector<std::string> windowModulePlaces(const std::string& program);

// Loads the window module and opens the window. Returns nothing, with the reason in one line in
// `error`, when no module is found or no window can be opened.
std::unique_ptr<WindowPlatform> openWindow(const WindowOptions& options, std::string& error);

}  // namespace conquest
