#include "compat/float_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "compat/bit_cast.hpp"

// The portable conversions, which the browser build uses, against the standard library's, which
// the native build uses, over a spread of single values: every 65521st bit pattern (all exponents,
// subnormals included), the values next to each power of two (where the spacing of floats
// changes), the whole numbers the game counts with, and the values known to be hard.

namespace conquest {
namespace {

std::uint64_t bitsOf(double value) {
  return bitCast<std::uint64_t>(value);
}

void expectSameConversions(float value) {
  ASSERT_EQ(bitsOf(portable::shortestDecimal(value)), bitsOf(shortestDecimal(value)))
      << "shortest of " << std::hexfloat << value;

  std::array<char, 64> ours{}, theirs{};
  const char* const oursEnd = portable::writeScientific(ours.data(), ours.data() + ours.size(),
                                                        static_cast<double>(value), 15);
  const char* theirsEnd =
      writeScientific(theirs.data(), theirs.data() + theirs.size(), static_cast<double>(value), 15);
  ASSERT_NE(oursEnd, nullptr);
  ASSERT_EQ(std::string(ours.data(), static_cast<std::size_t>(oursEnd - ours.data())),
            std::string(theirs.data(), static_cast<std::size_t>(theirsEnd - theirs.data())));

  // Nine digits read back as the value itself; eight are rounded to a neighbour at times.
  for (const int digits : {8, 7}) {
    std::array<char, 64> text{};
    const int length =
        std::snprintf(text.data(), text.size(), "%.*e", digits, static_cast<double>(value));
    float a = 1.0f, b = 1.0f;
    ASSERT_EQ(portable::readFloat(text.data(), text.data() + length, a),
              readFloat(text.data(), text.data() + length, b))
        << text.data();
    ASSERT_EQ(bitCast<std::uint32_t>(a), bitCast<std::uint32_t>(b)) << text.data();
  }
}

TEST(FloatText, PortableConversionsMatchTheStandardOnes) {
  for (std::uint64_t bits = 0; bits < 0x100000000u; bits += 65521) {
    const float value = bitCast<float>(static_cast<std::uint32_t>(bits));
    if (std::isfinite(value)) expectSameConversions(value);
  }
  for (int exponent = -149; exponent < 128; ++exponent) {
    const float power = std::ldexp(1.0f, exponent);
    for (const float value : {power, std::nextafter(power, 0.0f),
                              std::nextafter(power, std::numeric_limits<float>::infinity())}) {
      expectSameConversions(value);
      expectSameConversions(-value);
    }
  }
  for (int whole = -1000; whole <= 20000; ++whole) expectSameConversions(static_cast<float>(whole));
  for (const std::uint32_t hard :
       {0x15ae43fdu, 0x95ae43fdu, 0x7f7fffffu, 0x00000001u, 0x4c00b220u}) {
    expectSameConversions(bitCast<float>(hard));
  }
}

TEST(FloatText, ReadFloatReportsWhatFromCharsReports) {
  struct Case {
    const char* text;
    std::errc result;
    std::uint32_t bits;  // the value read, or the value left alone (1.0f) on an error
  };
  const Case cases[] = {
      {"1.5", std::errc{}, 0x3fc00000u},
      {"-0", std::errc{}, 0x80000000u},
      {"0e999", std::errc{}, 0x00000000u},
      {"1e-45", std::errc{}, 0x00000001u},                     // the smallest subnormal
      {"7.1e-46", std::errc{}, 0x00000001u},                   // rounds up to it
      {"7e-46", std::errc::result_out_of_range, 0x3f800000u},  // rounds to zero
      {"-1e-50", std::errc::result_out_of_range, 0x3f800000u},
      {"3.4028235e38", std::errc{}, 0x7f7fffffu},
      {"3.40282357e38", std::errc::result_out_of_range, 0x3f800000u},
      {"1e39", std::errc::result_out_of_range, 0x3f800000u},
      {"abc", std::errc::invalid_argument, 0x3f800000u},
      {"-", std::errc::invalid_argument, 0x3f800000u},
      {".", std::errc::invalid_argument, 0x3f800000u},
      {" 1", std::errc::invalid_argument, 0x3f800000u},  // no blanks, as from_chars
      {"+1", std::errc::invalid_argument, 0x3f800000u},  // no plus sign, as from_chars
      {"2e", std::errc{}, 0x40000000u},  // an exponent letter without digits is not read
  };
  for (const Case& c : cases) {
    for (const auto reader : {&readFloat, &portable::readFloat}) {
      float value = 1.0f;
      EXPECT_EQ(reader(c.text, c.text + std::strlen(c.text), value), c.result) << c.text;
      EXPECT_EQ(bitCast<std::uint32_t>(value), c.bits) << c.text;
    }
  }
}

}  // namespace
}  // namespace conquest
