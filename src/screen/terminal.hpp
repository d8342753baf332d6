#pragma once

#include <optional>

#include "screen/key.hpp"

namespace conquest {

class Picture;

// Why a terminal can hand over no more keys: the run stops there.
enum class StopReason { keysExhausted, windowClosed };

// Thrown by a terminal from waitKey() when no key will ever come. The game loop catches it and
// returns, so the runner can write its dump and screenshot; nothing inside the core exits.
struct StopRequest {
  StopReason reason;
};

// The seam between the game and the machine it runs on: show the picture, hand over keys, wait.
// The headless terminal, the desktop window's and the page's implement it, and the resume
// terminal (session/) wraps any of them; the tests and tools add their own. The other seams are
// the Observer (what happens, for a front end) and the window module's WindowPlatform
// (host/window_platform.hpp).
class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the picture if it changed since the last present (Picture::version tells).
  virtual void present(const Picture& picture) = 0;
  // Blocks until a key is pressed and returns it; throws StopRequest when none can come.
  virtual Key waitKey() = 0;
  // Waits for `steps` pause steps (1 ms each in a window, no time headless).
  virtual void pause(int steps) = 0;
  // A pause as the screen services make it: present(picture), then pause(steps). One call, so that
  // a terminal whose two do little (the headless one's do nothing) can take both at once.
  virtual void presentThenPause(const Picture& picture, int steps) {
    present(picture);
    pause(steps);
  }
};

}  // namespace conquest
