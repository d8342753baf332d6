#pragma once

#include <string>

#include "screen/picture.hpp"

namespace conquest {

// Writes the 640 x 350 picture as a PNG. Writes to a temporary file beside `path` and renames it,
// so no partial file is left behind. Returns false with a reason in `error` on failure.
bool writePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace conquest
