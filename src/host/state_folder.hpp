#pragma once

#include <string>

namespace conquest {

// The file the window keeps every game's keys in as they are typed, for --resume:
// $XDG_STATE_HOME/conquest/last-game.keys, or ~/.local/state/conquest/last-game.keys when the
// variable is unset, empty or not an absolute path. Empty, with the reason in `error`, when
// neither XDG_STATE_HOME nor HOME is usable.
std::string lastGamePath(std::string& error);

// Makes the folder a file is kept in, and any folder missing above it, with mode 0700 (the
// folders that exist are left as they are). False with a one-line reason in `error`.
bool makeStateFolder(const std::string& file, std::string& error);

}  // namespace conquest
