#pragma once

#include <optional>
#include <string_view>

#include "screen/key.hpp"

namespace conquest {

// The game's key for a key known by its name, as a browser's keyboard event names it: a printable
// ASCII character as itself, Enter, Backspace and Escape with their codes, the arrows, Home, End,
// PageUp, PageDown, Insert, Delete and F1..F10 with their PC scan codes. None for any other name
// (the keys the game has no use for stay the browser's).
std::optional<Key> keyNamed(std::string_view name);

}  // namespace conquest
