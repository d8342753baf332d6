#include "platform/sdl/window_main.hpp"

namespace conquest {

int runWindow(const WindowOptions&) {
  return 1;
}

}  // namespace conquest
