/*
 * Stores a pixel buffer as an 8-bit grey PNG and reads it back through libpng's simplified API,
 * spreading the 16 palette values evenly over the grey range so that division recovers them
 * exactly.
 */
#include "support/png_io.hpp"

#include <png.h>

#include <cstring>
#include <vector>

namespace conquest::test {

namespace {
constexpr int greyStep = 17;  // 15 * 17 = 255
}

bool writePixelsPng(const std::string& path, const PixelBuffer& pixels) {
  std::vector<png_byte> grey(pixels.pixels.size());
  for (std::size_t i = 0; i < grey.size(); ++i) {
    grey[i] = static_cast<png_byte>(pixels.pixels[i] * greyStep);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = screenWidth;
  image.height = screenHeight;
  image.format = PNG_FORMAT_GRAY;
  const int written =
      png_image_write_to_file(&image, path.c_str(), 0, grey.data(), screenWidth, nullptr);
  png_image_free(&image);
  return written != 0;
}

std::unique_ptr<PixelBuffer> readPixelsPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // Reading the header first gives the size, so a wrong one is refused before any pixels are
  // decoded.
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return nullptr;
  if (image.width != screenWidth || image.height != screenHeight) {
    png_image_free(&image);
    return nullptr;
  }
  // Set after the header is read, since that step fills in the file's own format; libpng then
  // converts to one byte per pixel.
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> grey(static_cast<std::size_t>(screenWidth) * screenHeight);
  if (png_image_finish_read(&image, nullptr, grey.data(), screenWidth, nullptr) == 0) {
    png_image_free(&image);
    return nullptr;
  }
  auto pixels = std::make_unique<PixelBuffer>();
  for (std::size_t i = 0; i < grey.size(); ++i) {
    // Grey 119 gives colour 7, but 120 leaves a remainder of 1 and rejects the whole picture.
    if (grey[i] % greyStep != 0) return nullptr;
    pixels->pixels[i] = static_cast<std::uint8_t>(grey[i] / greyStep);
  }
  return pixels;
}

}  // namespace conquest::test
