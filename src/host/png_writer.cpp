// Without libpng (the browser build) there is no PNG writing, and this file is empty.
#ifdef CONQUEST_HAVE_PNG
#include "host/png_writer.hpp"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <new>

#include "host/output_file.hpp"
#include "view/picture_paint.hpp"

namespace conquest {

namespace {

// The standard 16-colour palette as PNG palette entries.
constexpr std::array<png_color, 16> palette = [] {
  std::array<png_color, 16> entries{};
  for (std::size_t entry = 0; entry < standardPalette.size(); ++entry) {
    entries[entry] = {static_cast<png_byte>(standardPalette[entry] >> 16),
                      static_cast<png_byte>(standardPalette[entry] >> 8),
                      static_cast<png_byte>(standardPalette[entry])};
  }
  return entries;
}();

// The compressor's settings: a 4 KiB window and the smallest match memory but one. The picture
// is large areas of one colour, which a short window compresses nearly as well as the default
// 32 KiB; the compressor then needs about 16 KiB instead of 256 KiB, most of a screenshot's
// memory besides the pixels. What a reader decodes does not depend on these settings.
constexpr int windowBits = 12;
constexpr int memoryLevel = 2;

struct Output {
  std::string* bytes;
  bool outOfMemory;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* output = static_cast<Output*>(png_get_io_ptr(png));
  try {
    output->bytes->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    output->outOfMemory = true;
  }
  // Outside the handler: png_error leaves by longjmp to encodeRows.
  if (output->outOfMemory) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// libpng reports an error by longjmp to the setjmp in encodeRows; the message is kept for it.
void recordError(png_structp png, png_const_charp message) {
  auto* reason = static_cast<const char**>(png_get_error_ptr(png));
  *reason = message;
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Encodes the rows into `output`. Only trivially destructible objects live in this frame, which
// libpng's errors leave by longjmp; returns false when one did.
bool encodeRows(png_structp png, png_infop info, const PixelBuffer& pixels, Output& output) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, &output, appendBytes, flushNothing);
  png_set_IHDR(png, info, screenWidth, screenHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_window_bits(png, windowBits);
  png_set_compression_mem_level(png, memoryLevel);
  png_write_info(png, info);
  png_set_packing(png);  // one palette index a byte in, two a byte in the file
  // Palette indices, bounded to the 16 colours of the palette: the picture's own pixels are such
  // indices already.
  std::array<png_byte, screenWidth> row;
  for (int y = 0; y < screenHeight; ++y) {
    const std::uint8_t* from = pixels.pixels.data() + static_cast<std::size_t>(y) * screenWidth;
    for (std::size_t x = 0; x < row.size(); ++x) row[x] = from[x] & 0x0F;
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool encodePng(const Picture& picture, std::string& bytes, std::string& error) {
  const PixelBuffer& pixels = picture.pixels();
  const char* reason = "cannot start the encoder";
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, recordError, ignoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bytes.clear();
  Output output{&bytes, false};
  const bool encoded = info != nullptr && encodeRows(png, info, pixels, output);
  png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
  if (!encoded) {
    bytes.clear();
    error = std::string("cannot encode the screenshot: ") + reason;
    return false;
  }
  return true;
}

bool writePng(const std::string& path, const Picture& picture, std::string& error) {
  std::string bytes;
  return encodePng(picture, bytes, error) && writeWholeFile(path, bytes, error);
}

}  // namespace conquest

#endif  // CONQUEST_HAVE_PNG
