#pragma once

#include "app/options.hpp"
#include "host/window_platform.hpp"

namespace conquest {

// The one place where a game is composed with a platform: the key script loaded once, the
// platform's terminal, the replay and records over it, the game, and what is written at its end.
// Each returns the exit status, every problem said in one line on standard error.

// A game without a window: keys from the script, the dump and screenshot written at the end.
int playHeadless(const HeadlessOptions& options);

// A game in a desktop window, its keys recorded to the last game's file (and to --record).
int playInWindow(const WindowOptions& options);

}  // namespace conquest
