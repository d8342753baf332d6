#pragma once

#include <memory>
#include <string>

#include "screen/pixel_buffer.hpp"

namespace conquest::test {

// Pictures kept as test data: 640 x 350 grey PNGs in which a palette colour c (0..15) is stored
// as the grey level 17 c, so the board shows white on black in any image viewer.

// Writes the pixels; returns false if the file cannot be written.
bool writePixelsPng(const std::string& path, const PixelBuffer& pixels);

// Reads a picture written by writePixelsPng; null if the file is missing, is no PNG, has another
// size, or holds a grey level that is no palette colour.
std::unique_ptr<PixelBuffer> readPixelsPng(const std::string& path);

}  // namespace conquest::test
