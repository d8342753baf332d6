// Fuzzes the line input's number reader: any text gives finite values, and a text that is one
// plain decimal number reads as that number correctly rounded to single precision.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "screen/number_text.hpp"

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether the text is exactly: sign, digits with at most one point among or before them (and a
// digit after it), an exponent with digits, and nothing else. Counts the mantissa digits.
bool plainNumber(std::string_view text, int& mantissaDigits) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  mantissaDigits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++mantissaDigits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    int after = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++after;
    if (after == 0) return false;  // a point after the last digit is not part of the number
    mantissaDigits += after;
  }
  if (mantissaDigits == 0) return false;
  if (at < text.size() &&
      (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    int exponentDigits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return at == text.size();
}

std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int count = (data[0] & 1) + 1;
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::array<float, 2> values = conquest::readNumbers(line, count);
  if (!std::isfinite(values[0]) || !std::isfinite(values[1])) {
    std::fprintf(stderr, "readNumbers gave a value that is not finite\n");
    std::abort();
  }
  if (count == 1 && values[1] != 0) {
    std::fprintf(stderr, "readNumbers filled a second value that was not asked for\n");
    std::abort();
  }

  int mantissaDigits = 0;
  if (!plainNumber(line, mantissaDigits)) return 0;
  std::string text(line);
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  errno = 0;
  float expected = std::strtof(text.c_str(), nullptr);
  // Over-long numbers, and numbers whose magnitude rounds to infinity, read as positive zero.
  if (mantissaDigits > 18 || std::isinf(expected)) expected = 0.0f;
  if (bitsOf(values[0]) != bitsOf(expected) || values[1] != 0) {
    std::fprintf(stderr, "readNumbers(\"%s\") gave %.9g (bits %08x), expected %.9g (bits %08x)\n",
                 text.c_str(), static_cast<double>(values[0]), bitsOf(values[0]),
                 static_cast<double>(expected), bitsOf(expected));
    std::abort();
  }
  return 0;
}
