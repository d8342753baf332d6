#pragma once

#include <array>
#include <string_view>

namespace conquest {

// Reads up to two numbers from a typed line the way the line input does: blanks skipped, an
// optional sign, digits with at most one point among or before them, an optional exponent (E or D,
// either case); a comma separates. Text that is not a number reads as 0 and is not consumed.
std::array<float, 2> readNumbers(std::string_view line, int count);
// The same values by the general reading alone, which readNumbers takes for all but short whole
// numbers; the tests hold readNumbers to it.
std::array<float, 2> readNumbersInFull(std::string_view line, int count);

// The printed form of a single-precision value: sign or blank, digits, one trailing blank.
struct NumberText {
  std::array<char, 32> characters{};
  int length = 0;
  std::string_view view() const { return {characters.data(), static_cast<std::size_t>(length)}; }
};
NumberText formatNumber(float value);
// The same text by the general path alone, which formatNumber takes for all but small whole
// values; the tests hold formatNumber to it.
NumberText formatNumberInFull(float value);

}  // namespace conquest
