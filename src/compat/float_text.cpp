#include "compat/float_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if __has_include(<version>)
#include <version>
#endif

#include "compat/bit_cast.hpp"

namespace conquest {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The longest prefix of [first, last) that std::from_chars reads as a decimal number in its
// general format, or 0 when there is none; `nonZero` tells whether a mantissa digit is not 0.
std::size_t numberLength(const char* first, const char* last, bool& nonZero) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  int digits = 0;
  nonZero = false;
  const auto takeDigits = [&] {
    while (p != last && isDigit(*p)) {
      nonZero = nonZero || *p != '0';
      ++digits;
      ++p;
    }
  };
  takeDigits();
  if (p != last && *p == '.') {
    ++p;
    takeDigits();
  }
  if (digits == 0) return 0;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    if (exponent != last && isDigit(*exponent)) {
      p = exponent;
      while (p != last && isDigit(*p)) ++p;
    }
  }
  return static_cast<std::size_t>(p - first);
}

// The exact decimal digits of a finite, positive float and the power of ten of the first one.
// Every float is a whole multiple of 2^-149, so its exact expansion has at most 112 significant
// digits; printf with more digits than that writes it exactly.
struct ExactDecimal {
  std::array<char, 128> digits{};
  int count = 0;
  int exponent = 0;
};

ExactDecimal exactDecimal(float value) {
  std::array<char, 160> text{};
  std::snprintf(text.data(), text.size(), "%.119e", static_cast<double>(value));
  ExactDecimal result;
  const char* c = text.data();
  for (; *c != '\0' && *c != 'e'; ++c) {
    if (isDigit(*c)) result.digits[static_cast<std::size_t>(result.count++)] = *c;
  }
  if (*c == 'e') result.exponent = std::atoi(c + 1);
  return result;
}

// The text d.ddd e<exponent> of `count` decimal digits, for strtof and strtod to read.
std::array<char, 40> decimalText(const std::array<char, 16>& digits, int count, int exponent) {
  std::array<char, 40> text{};
  std::size_t at = 0;
  text[at++] = digits[0];
  text[at++] = '.';
  for (int i = 1; i < count; ++i) text[at++] = digits[static_cast<std::size_t>(i)];
  std::snprintf(text.data() + at, text.size() - at, "e%d", exponent);
  return text;
}

}  // namespace

namespace portable {

std::errc readFloat(const char* first, const char* last, float& value) {
  bool nonZero = false;
  const std::size_t length = numberLength(first, last, nonZero);
  if (length == 0) return std::errc::invalid_argument;
  // strtof needs a terminated text; numbers longer than the buffer are not met in this program.
  std::array<char, 128> text{};
  if (length >= text.size()) return std::errc::invalid_argument;
  std::memcpy(text.data(), first, length);
  const float read = std::strtof(text.data(), nullptr);
  if (std::isinf(read) || (read == 0.0f && nonZero)) return std::errc::result_out_of_range;
  value = read;
  return std::errc{};
}

char* writeScientific(char* first, char* last, double value, int precision) {
  if (first == last) return nullptr;
  const auto room = static_cast<std::size_t>(last - first);
  std::array<char, 512> text{};
  const int length = std::snprintf(text.data(), text.size(), "%.*e", precision, value);
  if (length < 0 || static_cast<std::size_t>(length) > room ||
      static_cast<std::size_t>(length) >= text.size()) {
    return nullptr;
  }
  std::memcpy(first, text.data(), static_cast<std::size_t>(length));
  return first + length;
}

// std::to_chars(float) writes the shortest text that reads back as the value. For each length of
// significant digits from one up, the two decimals of that length next to the value (the
// value cut to that length, and one unit in its last place above) are the only candidates: any
// other decimal of that length lies farther away on the same side. The nearer of them that reads
// back as the value is the answer; when they are equally near, the one with the even last digit.
double shortestDecimal(float value) {
  if (value == 0.0f) return static_cast<double>(value);
  const bool negative = std::signbit(value);
  const float magnitude = std::fabs(value);
  const ExactDecimal exact = exactDecimal(magnitude);
  const std::uint32_t bits = bitCast<std::uint32_t>(magnitude);

  for (int length = 1; length <= 9; ++length) {
    std::array<char, 16> low{};
    for (int i = 0; i < length; ++i)
      low[static_cast<std::size_t>(i)] = exact.digits[static_cast<std::size_t>(i)];
    // How the rest compares with half a unit in the last place: below, equal, above, or none.
    int rest = 0;  // 0: nothing left, 1: below half, 2: half, 3: above half
    bool anyRest = false;
    for (int i = length; i < exact.count; ++i)
      anyRest = anyRest || exact.digits[static_cast<std::size_t>(i)] != '0';
    if (anyRest) {
      const char first = exact.digits[static_cast<std::size_t>(length)];
      bool beyond = false;
      for (int i = length + 1; i < exact.count; ++i)
        beyond = beyond || exact.digits[static_cast<std::size_t>(i)] != '0';
      rest = first < '5' ? 1 : (first > '5' || beyond) ? 3 : 2;
    }
    const auto roundsBack = [&](const std::array<char, 16>& digits, int exponent) {
      const float read = std::strtof(decimalText(digits, length, exponent).data(), nullptr);
      return bitCast<std::uint32_t>(read) == bits;
    };
    const auto result = [&](const std::array<char, 16>& digits, int exponent) {
      // The plain form is the shorter of the fixed and the scientific text (d.ddde+XX), fixed
      // when they are as long. A fixed text with no point is a whole number as long as the exact
      // value, which is then the nearest one and is written instead.
      const int scientificLength = length + (length > 1 ? 1 : 0) + 4;
      if (exponent >= length - 1 && exponent + 1 <= scientificLength &&
          std::floor(magnitude) == magnitude) {
        return static_cast<double>(value);
      }
      const double decimal = std::strtod(decimalText(digits, length, exponent).data(), nullptr);
      return negative ? -decimal : decimal;
    };
    if (rest == 0) {
      return result(low, exact.exponent);
    }
    // One unit in the last place above the cut digits, carried; 99..9 becomes 10..0 one power up.
    std::array<char, 16> high = low;
    int highExponent = exact.exponent;
    int at = length - 1;
    while (at >= 0 && high[static_cast<std::size_t>(at)] == '9')
      high[static_cast<std::size_t>(at--)] = '0';
    if (at >= 0) {
      ++high[static_cast<std::size_t>(at)];
    } else {
      high[0] = '1';
      ++highExponent;
    }
    const bool lowEven = (low[static_cast<std::size_t>(length - 1)] - '0') % 2 == 0;
    const bool highFirst = rest == 3 || (rest == 2 && !lowEven);
    if (highFirst) {
      if (roundsBack(high, highExponent)) return result(high, highExponent);
      if (roundsBack(low, exact.exponent)) return result(low, exact.exponent);
    } else {
      if (roundsBack(low, exact.exponent)) return result(low, exact.exponent);
      if (roundsBack(high, highExponent)) return result(high, highExponent);
    }
  }
  return static_cast<double>(value);  // nine digits always read back; not reached
}

}  // namespace portable

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && \
    !defined(CONQUEST_PORTABLE_CONVERSIONS)

std::errc readFloat(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value).ec;
}

char* writeScientific(char* first, char* last, double value, int precision) {
  const auto written = std::to_chars(first, last, value, std::chars_format::scientific, precision);
  return written.ec == std::errc{} ? written.ptr : nullptr;
}

double shortestDecimal(float value) {
  std::array<char, 64> text{};
  const auto [end, failed] = std::to_chars(text.data(), text.data() + text.size() - 1, value);
  if (failed != std::errc{}) return static_cast<double>(value);
  *end = '\0';
  return std::strtod(text.data(), nullptr);
}

#else

std::errc readFloat(const char* first, const char* last, float& value) {
  return portable::readFloat(first, last, value);
}

char* writeScientific(char* first, char* last, double value, int precision) {
  return portable::writeScientific(first, last, value, precision);
}

double shortestDecimal(float value) {
  return portable::shortestDecimal(value);
}

#endif

}  // namespace conquest
