#include "screen/number_text.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>

#include "compat/float_text.hpp"

namespace conquest {

namespace {

// ---------------------------------------------------------------------------------------------
// Reading

constexpr int maxMantissaDigits = 18;
// Exponent digits are accumulated up to this bound; far beyond it every number with at most 18
// digits is already infinite or zero in single precision.
constexpr int exponentBound = 99999;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t skipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && isBlank(line[at])) ++at;
  return at;
}

struct ReadResult {
  float value = 0.0f;
  std::size_t end = 0;  // where reading goes on; the start when no number stands there
};

// Reads one number starting at `at`: an optional sign, digits with at most one point among or
// before them, an optional exponent. Unreadable text reads 0 and consumes nothing. Text that has
// the shape of a number but cannot be given a value (too many digits, an exponent letter without
// digits, a magnitude beyond single precision) reads 0 and is consumed.
ReadResult readNumber(std::string_view line, std::size_t at) {
  std::size_t p = at;
  bool negative = false;
  if (p < line.size() && (line[p] == '+' || line[p] == '-')) {
    negative = line[p] == '-';
    ++p;
  }

  // The mantissa, copied into a local buffer for the conversion.
  std::array<char, 48> text{};
  int length = 0;
  if (negative) text[static_cast<std::size_t>(length++)] = '-';

  int digits = 0;
  int integerDigits = 0;
  int firstNonZero = -1;  // index among all mantissa digits
  bool tooLong = false;
  auto takeDigit = [&](char c) {
    if (firstNonZero < 0 && c != '0') firstNonZero = digits;
    ++digits;
    if (digits > maxMantissaDigits) {
      tooLong = true;
    } else {
      text[static_cast<std::size_t>(length++)] = c;
    }
  };

  while (p < line.size() && isDigit(line[p])) {
    takeDigit(line[p]);
    ++p;
  }
  integerDigits = digits;
  // A point belongs to the number only when a digit follows it: "5." is the number 5 and a point.
  if (p + 1 < line.size() && line[p] == '.' && isDigit(line[p + 1])) {
    if (!tooLong) text[static_cast<std::size_t>(length++)] = '.';
    ++p;
    while (p < line.size() && isDigit(line[p])) {
      takeDigit(line[p]);
      ++p;
    }
  }
  if (digits == 0) return {0.0f, at};

  // The exponent: E or D in either case, an optional sign, digits.
  bool exponentValid = true;
  bool exponentNegative = false;
  int exponent = 0;
  if (p < line.size() && (line[p] == 'E' || line[p] == 'e' || line[p] == 'D' || line[p] == 'd')) {
    ++p;
    if (p < line.size() && (line[p] == '+' || line[p] == '-')) {
      exponentNegative = line[p] == '-';
      ++p;
    }
    int exponentDigits = 0;
    while (p < line.size() && isDigit(line[p])) {
      exponent = exponent * 10 + (line[p] - '0');
      if (exponent > exponentBound) exponent = exponentBound;
      ++exponentDigits;
      ++p;
    }
    exponentValid = exponentDigits > 0;
  }
  if (tooLong || !exponentValid) return {0.0f, p};

  text[static_cast<std::size_t>(length++)] = 'e';
  if (exponentNegative) text[static_cast<std::size_t>(length++)] = '-';
  {
    std::array<char, 8> exponentText{};
    const auto written =
        std::to_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    for (const char* c = exponentText.data(); c != written.ptr; ++c) {
      text[static_cast<std::size_t>(length++)] = *c;
    }
  }

  // Straight from decimal to single precision, correctly rounded.
  float value = 0.0f;
  const std::errc parsed = readFloat(text.data(), text.data() + length, value);
  if (parsed == std::errc::result_out_of_range) {
    // The converter leaves the value alone when the result overflows or rounds to zero; which of
    // the two it was follows from the place of the first significant digit.
    const int order = integerDigits - 1 - firstNonZero + (exponentNegative ? -exponent : exponent);
    if (order >= 0) return {0.0f, p};  // beyond the largest single value: read as 0
    value = negative ? -0.0f : 0.0f;   // too small: rounds to zero, sign kept
  } else if (parsed != std::errc{} || !std::isfinite(value)) {
    return {0.0f, p};
  }
  return {value, p};
}

// A number of at most seven digits after an optional sign, with nothing after them that would
// belong to it (a point followed by a digit, an exponent letter): what nearly every answer holds.
// Its value is the whole number itself, exact in single precision, which is what readNumber's
// conversion gives it; "-0" is -0. Returns nothing where the number is of any other shape.
std::optional<ReadResult> readShortWhole(std::string_view line, std::size_t at) {
  std::size_t p = at;
  bool negative = false;
  if (p < line.size() && (line[p] == '+' || line[p] == '-')) {
    negative = line[p] == '-';
    ++p;
  }
  constexpr std::size_t maxDigits = 7;  // below 2^24: every such whole number is exact
  const std::size_t first = p;
  std::uint32_t magnitude = 0;
  while (p < line.size() && isDigit(line[p]) && p - first <= maxDigits) {
    magnitude = magnitude * 10 + static_cast<std::uint32_t>(line[p] - '0');
    ++p;
  }
  const std::size_t digits = p - first;
  if (digits == 0 || digits > maxDigits) return std::nullopt;
  if (p < line.size()) {
    const char next = line[p];
    if (next == 'E' || next == 'e' || next == 'D' || next == 'd') return std::nullopt;
    if (next == '.' && p + 1 < line.size() && isDigit(line[p + 1])) return std::nullopt;
  }
  const auto value = static_cast<float>(magnitude);
  return ReadResult{negative ? -value : value, p};
}

// readNumbers, with or without the short path for small whole numbers.
std::array<float, 2> readItems(std::string_view line, int count, bool shortPath) {
  std::array<float, 2> values{0.0f, 0.0f};
  std::size_t at = 0;
  for (int item = 0; item < count && item < 2; ++item) {
    at = skipBlanks(line, at);
    std::optional<ReadResult> read;
    if (shortPath) read = readShortWhole(line, at);
    if (!read) read = readNumber(line, at);
    values[static_cast<std::size_t>(item)] = read->value;
    at = skipBlanks(line, read->end);
    if (at < line.size() && line[at] == ',') ++at;
    at = skipBlanks(line, at);
  }
  return values;
}

// ---------------------------------------------------------------------------------------------
// Writing

struct TextWriter {
  NumberText& out;
  void put(char c) {
    if (out.length < static_cast<int>(out.characters.size())) {
      out.characters[static_cast<std::size_t>(out.length++)] = c;
    }
  }
};

}  // namespace

std::array<float, 2> readNumbers(std::string_view line, int count) {
  return readItems(line, count, true);
}

std::array<float, 2> readNumbersInFull(std::string_view line, int count) {
  return readItems(line, count, false);
}

NumberText formatNumberInFull(float value) {
  NumberText result;
  TextWriter out{result};

  if (std::isnan(value)) {  // never produced by the game; kept readable all the same
    for (char c : std::string_view(" NAN ")) out.put(c);
    return result;
  }
  const bool negative = std::signbit(value) && value != 0.0f;
  out.put(negative ? '-' : ' ');
  if (std::isinf(value)) {
    for (char c : std::string_view("INF ")) out.put(c);
    return result;
  }

  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0.0) {
    out.put('0');
    out.put(' ');
    return result;
  }

  // A whole value below 10^16: every digit, no point.
  if (magnitude < 1e16 && std::floor(magnitude) == magnitude) {
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(),
                                       static_cast<std::uint64_t>(magnitude));
    for (const char* c = digits.data(); c != written.ptr; ++c) out.put(*c);
    out.put(' ');
    return result;
  }

  // 16 significant digits of the exact stored value, rounded to nearest with ties to even:
  // "d.ddddddddddddddde[+-]xx".
  std::array<char, 40> scientific{};
  const char* const written =
      writeScientific(scientific.data(), scientific.data() + scientific.size(), magnitude, 15);
  const char* const end = written != nullptr ? written : scientific.data();  // it always fits
  std::array<char, 16> digits{};
  int digitCount = 0;
  const char* c = scientific.data();
  for (; c != end && *c != 'e'; ++c) {
    if (isDigit(*c) && digitCount < 16) digits[static_cast<std::size_t>(digitCount++)] = *c;
  }
  int exponent = 0;
  if (c != end) {
    ++c;  // 'e'
    std::from_chars(*c == '+' ? c + 1 : c, end, exponent);
  }

  // Trailing zeros of the digits after the point go, and the point with them when none is left.
  auto lastKept = [&](int firstAfterPoint) {
    int last = digitCount;
    while (last > firstAfterPoint && digits[static_cast<std::size_t>(last - 1)] == '0') --last;
    return last;
  };

  if (exponent >= -1 && exponent < 16) {
    // Positional: the integer digits, a point, the fractional digits.
    const int integerDigits = exponent + 1;  // 0 when the value is below 1
    for (int i = 0; i < integerDigits; ++i) out.put(digits[static_cast<std::size_t>(i)]);
    const int last = lastKept(integerDigits);
    if (last > integerDigits) {
      out.put('.');
      for (int i = integerDigits; i < last; ++i) out.put(digits[static_cast<std::size_t>(i)]);
    }
  } else {
    // Exponent form: d.ddddddddddddddd E, sign, three digits.
    out.put(digits[0]);
    const int last = lastKept(1);
    if (last > 1) {
      out.put('.');
      for (int i = 1; i < last; ++i) out.put(digits[static_cast<std::size_t>(i)]);
    }
    out.put('E');
    out.put(exponent < 0 ? '-' : '+');
    const int e = exponent < 0 ? -exponent : exponent;  // at most 45 for a single value
    out.put(static_cast<char>('0' + (e / 100) % 10));
    out.put(static_cast<char>('0' + (e / 10) % 10));
    out.put(static_cast<char>('0' + e % 10));
  }
  out.put(' ');
  return result;
}

}  // namespace conquest
