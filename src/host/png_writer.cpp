// Without libpng (the browser build) there is no PNG writing, and this file is empty.
#ifdef CONQUEST_HAVE_PNG
#include "host/png_writer.hpp"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "host/output_file.hpp"
#include "view/picture_paint.hpp"

namespace conquest {

namespace {

// The standard 16-colour palette, red, green and blue of each colour.
constexpr std::array<std::uint8_t, 48> palette = [] {
  std::array<std::uint8_t, 48> channels{};
  for (std::size_t entry = 0; entry < standardPalette.size(); ++entry) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      channels[entry * 3 + channel] =
          static_cast<std::uint8_t>(standardPalette[entry] >> (16 - 8 * channel));
    }
  }
  return channels;
}();

}  // namespace

bool encodePng(const Picture& picture, std::string& bytes, std::string& error) {
  const PixelBuffer& pixels = picture.pixels();
  // Palette indices, bounded to the 16 colours of the palette. The picture's own pixels are
  // such indices already; only one that holds another value is copied, bounded.
  const std::uint8_t* indices = pixels.pixels.data();
  std::vector<std::uint8_t> bounded;
  if (std::any_of(pixels.pixels.begin(), pixels.pixels.end(),
                  [](std::uint8_t entry) { return entry > 0x0F; })) {
    bounded.resize(pixels.pixels.size());
    for (std::size_t i = 0; i < bounded.size(); ++i) bounded[i] = pixels.pixels[i] & 0x0F;
    indices = bounded.data();
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = screenWidth;
  image.height = screenHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;

  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, indices, screenWidth, palette.data()) ==
      0) {
    error = std::string("cannot encode the screenshot: ") + image.message;
    png_image_free(&image);
    return false;
  }
  bytes.assign(size, '\0');
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, indices, screenWidth,
                                palette.data()) == 0) {
    error = std::string("cannot encode the screenshot: ") + image.message;
    png_image_free(&image);
    return false;
  }
  bytes.resize(size);
  return true;
}

bool writePng(const std::string& path, const Picture& picture, std::string& error) {
  std::string bytes;
  return encodePng(picture, bytes, error) && writeWholeFile(path, bytes, error);
}

}  // namespace conquest

#endif  // CONQUEST_HAVE_PNG
