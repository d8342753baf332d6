#include "host/png_writer.hpp"
#ifdef CONQUEST_HAVE_PNG

#include <zlib.h>

#include <array>
#include <cstdint>
#include <new>
#include <string_view>

#include "host/output_file.hpp"
#include "view/picture_paint.hpp"

namespace conquest {

namespace {

// The compressor's settings: a 4 KiB window and the smallest match memory but one. The picture
// is large areas of one colour, which a short window compresses nearly as well as the default
// 32 KiB; the compressor then needs about 16 KiB instead of 256 KiB. What a reader decodes does
// not depend on these settings.
constexpr int windowBits = 12;
constexpr int memoryLevel = 2;

constexpr int bitsPerPixel = 4;  // the 16 palette indices, two a byte
constexpr std::size_t rowBytes = screenWidth / 2;
static_assert(screenWidth % 2 == 0);

void appendBigEndian(std::string& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift));
}

// Appends one chunk: its length, type and data, and the CRC of type and data.
void appendChunk(std::string& bytes, std::string_view type, std::string_view data) {
  appendBigEndian(bytes, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = bytes.size();
  bytes.append(type);
  bytes.append(data);
  const auto* checked = reinterpret_cast<const Bytef*>(bytes.data() + typeAt);
  appendBigEndian(bytes, static_cast<std::uint32_t>(
                             crc32(0, checked, static_cast<uInt>(type.size() + data.size()))));
}

// The picture's rows as the zlib stream of an IDAT chunk: each row a filter byte (none) and the
// palette indices, bounded to the 16 colours, two a byte with the left pixel in the high half.
bool compressRows(const PixelBuffer& pixels, std::string& compressed) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, memoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    return false;
  }
  std::array<Bytef, 1 + rowBytes> row{};
  std::array<Bytef, 4096> out{};
  bool ok = true;
  for (int y = 0; ok && y < screenHeight; ++y) {
    const std::uint8_t* from = pixels.pixels.data() + static_cast<std::size_t>(y) * screenWidth;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      row[1 + i] = static_cast<Bytef>((from[2 * i] & 0x0F) << 4 | (from[2 * i + 1] & 0x0F));
    }
    stream.next_in = row.data();
    stream.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == screenHeight ? Z_FINISH : Z_NO_FLUSH;
    int status = Z_OK;
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      status = deflate(&stream, flush);
      if (status == Z_STREAM_ERROR) {
        ok = false;
        break;
      }
      compressed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  }
  deflateEnd(&stream);
  return ok;
}

}  // namespace

bool encodePng(const Picture& picture, std::string& bytes, std::string& error) {
  bytes.clear();
  try {
    std::string compressed;
    if (!compressRows(picture.pixels(), compressed)) {
      error = "cannot encode the screenshot: the compressor failed";
      return false;
    }
    std::string header;
    appendBigEndian(header, screenWidth);
    appendBigEndian(header, screenHeight);
    // Bit depth, colour type 3 (palette), compression, filter and interlace methods 0.
    header += {static_cast<char>(bitsPerPixel), 3, 0, 0, 0};
    std::string palette;
    for (const std::uint32_t colour : standardPalette) {
      palette += {static_cast<char>(colour >> 16), static_cast<char>(colour >> 8),
                  static_cast<char>(colour)};
    }
    bytes.append("\x89PNG\r\n\x1a\n", 8);
    appendChunk(bytes, "IHDR", header);
    appendChunk(bytes, "PLTE", palette);
    appendChunk(bytes, "IDAT", compressed);
    appendChunk(bytes, "IEND", {});
  } catch (const std::bad_alloc&) {
    bytes.clear();
    error = "cannot encode the screenshot: out of memory";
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
