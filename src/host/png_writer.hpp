#pragma once

#include <string>

#include "screen/picture.hpp"

namespace conquest {

// The 640 x 350 picture as the bytes of a PNG file, its pixels in the standard 16-colour palette
// (colour 0 black, colour 15 white). Returns false with a reason in `error` on failure.
bool encodePng(const Picture& picture, std::string& bytes, std::string& error);

// Writes the 640 x 350 picture as a PNG. Writes to a temporary file beside `path` and renames it,
// so no partial file is left behind. Returns false with a reason in `error` on failure.
bool writePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace conquest
