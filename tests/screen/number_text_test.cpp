#include "screen/number_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace conquest {
namespace {

float fromBits(std::uint32_t bits) {
  return std::bit_cast<float>(bits);
}

struct FormatCase {
  float value;
  const char* text;
};

TEST(FormatNumber, WritesTheDocumentedTexts) {
  const FormatCase cases[] = {
      {0.0f, " 0 "},
      {5.0f, " 5 "},
      {-7.0f, "-7 "},
      {123.0f, " 123 "},
      {16777216.0f, " 16777216 "},
      {0.5f, " .5 "},
      {-0.75f, "-.75 "},
      {2.5f, " 2.5 "},
      {99.5f, " 99.5 "},
      {0.0625f, " 6.25E-002 "},
      {2.9f, " 2.900000095367432 "},
      {0.1f, " .1000000014901161 "},
      {0.05f, " 5.000000074505806E-002 "},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(std::string(formatNumber(c.value).view()), c.text) << "value " << c.value;
  }
}

TEST(FormatNumber, EdgesOfTheTwoForms) {
  const FormatCase cases[] = {
      // Negative zero prints like zero.
      {-0.0f, " 0 "},
      // Whole values below 10^16 keep every digit; from 10^16 on the exponent form is used.
      {9999999827968.0f, " 9999999827968 "},
      {9999999198822400.0f, " 9999999198822400 "},  // the largest single value below 10^16
      {1e16f, " 1.000000027256422E+016 "},
      {18014398509481984.0f, " 1.801439850948198E+016 "},  // 2^54
      {std::numeric_limits<float>::max(), " 3.402823466385289E+038 "},
      {-std::numeric_limits<float>::max(), "-3.402823466385289E+038 "},
      // The smallest values: exponent form with three exponent digits.
      {std::numeric_limits<float>::denorm_min(), " 1.401298464324817E-045 "},
      {std::numeric_limits<float>::min(), " 1.175494350822288E-038 "},
      // Exactly representable values lose their trailing zeros, and the point with them.
      {0.125f, " .125 "},
      {1.5e-3f, " 1.500000013038516E-003 "},
      {0.0078125f, " 7.8125E-003 "},
      {0.001953125f, " 1.953125E-003 "},
      {-0.0625f, "-6.25E-002 "},
      {0.25f, " .25 "},
      // Just below and at 0.1: the form follows the magnitude.
      {fromBits(0x3dcccccc), " 9.999999403953552E-002 "},
      {fromBits(0x3dcccccd), " .1000000014901161 "},
      {8388607.5f, " 8388607.5 "},
      // Whole values on both sides of 2^24, where single precision stops holding every integer.
      {16777215.0f, " 16777215 "},
      {-16777215.0f, "-16777215 "},
      {16777216.0f, " 16777216 "},
      {-16777216.0f, "-16777216 "},
      {16777218.0f, " 16777218 "},
      {-1.0f, "-1 "},
      {10.0f, " 10 "},
      {1.0f / 3.0f, " .3333333432674408 "},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(std::string(formatNumber(c.value).view()), c.text) << "value " << c.value;
  }
}

TEST(FormatNumber, RoundsTheSeventeenthDigitTiesToEven) {
  // Both values have exactly 17 significant digits, the last one a 5.
  // 0.88079071044921875: the 16th digit 7 is odd, so the tie rounds up.
  EXPECT_EQ(std::string(formatNumber(fromBits(1063353216u)).view()), " .8807907104492188 ");
  // 0.88080596923828125: the 16th digit 2 is even, so the tie rounds down.
  EXPECT_EQ(std::string(formatNumber(fromBits(1063353472u)).view()), " .8808059692382812 ");
}

TEST(FormatNumber, NonFiniteValuesStayInsideTheBuffer) {
  EXPECT_EQ(std::string(formatNumber(std::numeric_limits<float>::infinity()).view()), " INF ");
  EXPECT_EQ(std::string(formatNumber(-std::numeric_limits<float>::infinity()).view()), "-INF ");
  EXPECT_EQ(std::string(formatNumber(std::numeric_limits<float>::quiet_NaN()).view()), " NAN ");
}

TEST(FormatNumber, ReadsBackAsTheSameValue) {
  // 16 digits are more than a single value needs, so the printed text reads back exactly.
  for (std::uint64_t bits = 1; bits < 0x100000000u; bits += 65521) {
    const float value = fromBits(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(value)) continue;
    const std::string text(formatNumber(value).view());
    ASSERT_EQ(std::bit_cast<std::uint32_t>(readNumbers(text, 1)[0]),
              static_cast<std::uint32_t>(bits))
        << "printed \"" << text << "\"";
  }
}

struct ReadCase {
  const char* line;
  float first;
  float second;
};

void expectReads(const ReadCase& c) {
  const std::array<float, 2> values = readNumbers(c.line, 2);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(values[0]), std::bit_cast<std::uint32_t>(c.first))
      << "line \"" << c.line << "\" first " << values[0];
  EXPECT_EQ(std::bit_cast<std::uint32_t>(values[1]), std::bit_cast<std::uint32_t>(c.second))
      << "line \"" << c.line << "\" second " << values[1];
}

TEST(ReadNumbers, ReadsTheDocumentedTwoItemLines) {
  const ReadCase cases[] = {
      {"12,3", 12, 3},      {"12 3", 12, 3},      {" 12 , 3 ", 12, 3}, {"12", 12, 0},
      {"", 0, 0},           {"X,5", 0, 0},        {"5,X", 5, 0},       {"5,,7", 5, 0},
      {"1.5,-2", 1.5f, -2}, {"1E1,.5", 10, 0.5f}, {"2,3,4", 2, 3},
  };
  for (const ReadCase& c : cases) expectReads(c);
}

TEST(ReadNumbers, ReadsNumbersThatCannotBeValuedAsConsumedZeros) {
  const ReadCase cases[] = {
      // Beyond single precision: zero, text consumed.
      {"1E39,5", 0, 5},
      {"-1E39,5", 0, 5},
      {"3.40282357E38,5", 0, 5},  // just past the halfway point to infinity
      {"1E99999999999999999999,5", 0, 5},
      // An exponent letter without digits: zero, text consumed.
      {"1E+,5", 0, 5},
      {"1E,5", 0, 5},
      {"2D-,5", 0, 5},
      {"7e 5", 0, 5},
      // More than 18 digits, counted on both sides of the point and with leading zeros.
      {"1234567890123456789,5", 0, 5},
      {"0000000000000000001,5", 0, 5},
      {"123456789.0123456789,5", 0, 5},
      {"-.1234567890123456789E2,5", 0, 5},
  };
  for (const ReadCase& c : cases) expectReads(c);
}

TEST(ReadNumbers, ReadsTheShapesOfANumber) {
  const ReadCase cases[] = {
      // A point after the last digit is not part of the number.
      {"5.,3", 5, 0},
      {"5.", 5, 0},
      {"5.e3,2", 5, 0},
      {"1.2.3", 1.2f, 0.3f},
      // Signs, a leading point, exponent letters E and D in either case.
      {"+5,-.5", 5, -0.5f},
      {"1e2,1d2", 100, 100},
      {"1D-1,2E+1", 0.1f, 20},
      {"1E0000000000000000000001,5", 10, 5},
      // Blanks are space, tab and line feed; other characters are not numbers.
      {"\t7\n,\n8", 7, 8},
      {"-,5", 0, 0},
      {".,5", 0, 0},
      {"+-3", 0, 0},
      {"\r5", 0, 0},
      // 18 digits are still a number.
      {"123456789012345678", 123456789012345678.0f, 0},
      {"0.00000000000000001,5", 1e-17f, 5},
      // Too small: rounds to nearest, zero included, the sign kept.
      {"1E-45,8E-46", std::numeric_limits<float>::denorm_min(),
       std::numeric_limits<float>::denorm_min()},
      {"7E-46,-1E-50", 0.0f, -0.0f},
      {"-0,0", -0.0f, 0.0f},
      {"1E-99999999999,-5E-99999", 0.0f, -0.0f},
      // The largest single value and the text just below the halfway point to infinity.
      {"3.4028235E38,-3.40282356E38", std::numeric_limits<float>::max(),
       -std::numeric_limits<float>::max()},
  };
  for (const ReadCase& c : cases) expectReads(c);
}

TEST(ReadNumbers, RoundsStraightFromDecimalToSingle) {
  // 1 + 2^-24 lies halfway between 1 and the next single value. This text is slightly above that
  // point, so it rounds up; through double it would first become the halfway point and then round
  // to even, which is 1.
  expectReads({"1.00000005960464478,1.00000005960464477", 1.00000011920928955f, 1.0f});
}

TEST(ReadNumbers, ReadsOnlyTheItemsAskedFor) {
  EXPECT_EQ(readNumbers("4,9", 1)[0], 4.0f);
  EXPECT_EQ(readNumbers("4,9", 1)[1], 0.0f);
  EXPECT_EQ(readNumbers("4,9", 0)[0], 0.0f);
  EXPECT_EQ(readNumbers("4,9", 7)[1], 9.0f);
}

TEST(ReadNumbers, NegativeZeroGivesItsBitsAsSeed) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(readNumbers("-0", 1)[0]), 2147483648u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(readNumbers("-1E-50", 1)[0]), 2147483648u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(readNumbers("-1E39", 1)[0]), 0u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(readNumbers("-X", 1)[0]), 0u);
}

// readNumbers' short path for whole numbers of up to seven digits against the general reading:
// every sign, digit counts on both sides of seven with leading zeros, and each thing that may
// follow the digits, whether or not it belongs to the number.
TEST(ReadNumbers, ShortPathReadsWhatTheGeneralReadingReads) {
  const char* const signs[] = {"", "+", "-", " -", "--"};
  const char* const digitTexts[] = {"",        "0",        "7",         "00",       "42",
                                    "9999999", "0000001",  "10000000",  "16777217", "00000000",
                                    "1234567", "12345678", "999999999", "000000007"};
  const char* const tails[] = {"",   ",3", " ,-4", ".",     ".5", ". 5", "..5", "e", "E2",
                               "D-", "d1", "x",    "	8", ".e", ".E1", "5",   ",", ".,2"};
  for (const char* sign : signs) {
    for (const char* digits : digitTexts) {
      for (const char* tail : tails) {
        const std::string line = std::string(sign) + digits + tail;
        const std::array<float, 2> fast = readNumbers(line, 2);
        const std::array<float, 2> full = readNumbersInFull(line, 2);
        for (std::size_t item = 0; item < 2; ++item) {
          ASSERT_EQ(std::bit_cast<std::uint32_t>(fast[item]),
                    std::bit_cast<std::uint32_t>(full[item]))
              << "line \"" << line << "\" item " << item;
        }
      }
    }
  }
}

bool sameText(const NumberText& a, const NumberText& b) {
  return a.length == b.length && a.characters == b.characters;
}

// formatNumber's short path for small whole values against the general path: every whole value
// around its bounds and within them, the values next to each whole one, and a spread of all bit
// patterns.
TEST(FormatNumber, ShortPathWritesWhatTheGeneralPathWrites) {
  for (int whole = -10002; whole <= 10002; ++whole) {
    const auto value = static_cast<float>(whole);
    for (const float near : {value, std::nextafter(value, -1e9f), std::nextafter(value, 1e9f)}) {
      ASSERT_TRUE(sameText(formatNumber(near), formatNumberInFull(near))) << near;
    }
  }
  for (const float odd : {-0.0f, 0.0f, 9999.5f, -9999.5f, 1e-45f, -1e-45f}) {
    ASSERT_TRUE(sameText(formatNumber(odd), formatNumberInFull(odd))) << odd;
  }
  for (std::uint64_t bits = 0; bits < 0x100000000u; bits += 4099) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    ASSERT_TRUE(sameText(formatNumber(value), formatNumberInFull(value))) << bits;
  }
}

}  // namespace
}  // namespace conquest
