/*
 * Encodes the picture as a 16-colour palette PNG in memory, then hands the bytes to
 * writeWholeFile. Because encoding finishes before the output is opened, an encoding failure
 * leaves an existing file untouched.
 */
#include "platform/png_writer.hpp"

#include <png.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/output_file.hpp"

namespace conquest {

namespace {

// The standard 16-colour palette, red, green and blue of each colour.
constexpr std::array<std::uint8_t, 48> palette{
    0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0xAA,
    0x00, 0xAA, 0xAA, 0x55, 0x00, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0x55, 0xFF, 0x55, 0xFF,
    0x55, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF,
};

}  // namespace

bool encodePng(const Picture& picture, std::string& bytes, std::string& error) {
  const PixelBuffer& pixels = picture.pixels();
  // Palette indices, bounded to the 16 colours of the palette.
  std::vector<std::uint8_t> indices(pixels.pixels.size());
  // The mask keeps each index below the 16 colour map entries: 17 becomes 1.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = pixels.pixels[i] & 0x0F;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = screenWidth;
  image.height = screenHeight;
  // One byte per pixel indexes a colour map of three bytes per entry, which is why the palette
  // holds 16 * 3 = 48 bytes.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;

  png_alloc_size_t size = 0;
  // With no buffer, libpng only reports the space needed in `size`; the second call does the
  // writing.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), screenWidth,
                                palette.data()) == 0) {
    error = std::string("cannot encode the screenshot: ") + image.message;
    png_image_free(&image);
    return false;
  }
  bytes.assign(size, '\0');
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, indices.data(), screenWidth,
                                palette.data()) == 0) {
    error = std::string("cannot encode the screenshot: ") + image.message;
    png_image_free(&image);
    return false;
  }
  // The second call sets `size` to the bytes really written, so any surplus is cut off.
  bytes.resize(size);
  return true;
}

bool writePng(const std::string& path, const Picture& picture, std::string& error) {
  std::string bytes;
  return encodePng(picture, bytes, error) && writeWholeFile(path, bytes, error);
}

}  // namespace conquest
