#pragma once

#include <string>

#include "screen/key.hpp"

namespace conquest {

// A key as a player names it: its character in quotes ("\"A\"", "\"a\"", "\",\""), or the key's
// name (Enter, Backspace, Escape, Space, Up, Page Down, F5); "a key of code 200" for one no
// keyboard names.
std::string keyWords(Key key);

}  // namespace conquest
