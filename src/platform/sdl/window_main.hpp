#pragma once

#include <string>

#include "platform/window_geometry.hpp"

namespace conquest {

struct WindowOptions {
  Aspect aspect = Aspect::screen43;
  int scale = 0;  // 0: the largest whole multiple that fits the desktop
  bool fullscreen = false;
  std::string keysFile;        // empty: none; a script queued before the keyboard
  std::string recordFile;      // empty: none
  std::string transcriptFile;  // empty: none; "-": standard output
};

// Plays the game in a desktop window; returns the process exit status.
int runWindow(const WindowOptions& options);

}  // namespace conquest
