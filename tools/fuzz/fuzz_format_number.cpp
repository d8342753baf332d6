// Fuzzes the printed form of numbers: for every single-precision value the text fits its buffer
// and has the shape sign, digits, blank; for every finite value it is the 16-digit form of the
// exact stored value and reads back through the number reader as the same value.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "screen/number_text.hpp"

namespace {

[[noreturn]] void fail(float value, std::string_view got, const std::string& why) {
  std::fprintf(stderr, "formatNumber(%.9g): \"%.*s\": %s\n", static_cast<double>(value),
               static_cast<int>(got.size()), got.data(), why.c_str());
  std::abort();
}

void stripZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// The expected text, built from the C library's exact decimal conversion.
std::string expectedText(float value) {
  const double exact = value;  // every float is exact in double precision
  std::string text = std::signbit(value) && value != 0 ? "-" : " ";
  if (value == std::floor(value) && std::fabs(exact) < 1e16) {
    char whole[32];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(exact));
    return text + whole + " ";
  }
  // 16 significant digits, rounded to nearest with ties to even on the exact value.
  char scientific[40];
  std::snprintf(scientific, sizeof scientific, "%.15e", std::fabs(exact));
  const std::string s = scientific;  // d.ddddddddddddddde[+-]XX
  const std::size_t e = s.find('e');
  std::string digits = s.substr(0, 1) + s.substr(2, e - 2);  // 16 digits
  const int exponent = std::atoi(s.c_str() + e + 1);
  if (exponent >= -1 && exponent < 16) {
    std::string integer;
    std::string fraction;
    if (exponent >= 0) {
      integer = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
      fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
      fraction = digits;  // the leading digit stands in the tenths place
    }
    stripZeros(fraction);
    return text + integer + (fraction.empty() ? "" : "." + fraction) + " ";
  }
  std::string rest = digits.substr(1);
  stripZeros(rest);
  char exponentText[8];
  std::snprintf(exponentText, sizeof exponentText, "E%c%03d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  return text + digits.substr(0, 1) + (rest.empty() ? "" : "." + rest) + exponentText + " ";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t bits;
  std::memcpy(&bits, data, sizeof bits);
  float value;
  std::memcpy(&value, &bits, sizeof value);

  const conquest::NumberText number = conquest::formatNumber(value);
  if (number.length < 0 || number.length > static_cast<int>(number.characters.size())) {
    fail(value, {}, "length " + std::to_string(number.length) + " outside its buffer");
  }
  const std::string_view text = number.view();
  for (char c : text) {
    if (c < 32 || c > 126) fail(value, text, "a character that is not printable");
  }
  if (!std::isfinite(value)) return 0;  // the game never prints one; it must only not break

  if (text != expectedText(value)) fail(value, text, "expected \"" + expectedText(value) + "\"");
  const float back = conquest::readNumbers(text, 1)[0];
  if (back != value) fail(value, text, "reads back as " + std::to_string(back));
  return 0;
}
