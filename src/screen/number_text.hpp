#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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
// The same text by the general path alone, which formatNumber takes for all but small whole
// values; the tests hold formatNumber to it.
NumberText formatNumberInFull(float value);

namespace numberTextDetail {

// The digits and the blank after them of 0..99 in text order from the low byte, code 0 after the
// blank, and in the top byte the length of the whole text with its sign place.
inline constexpr std::array<std::uint32_t, 100> twoDigitTexts = [] {
  std::array<std::uint32_t, 100> texts{};
  for (std::uint32_t m = 0; m < 100; ++m) {
    texts[m] = m < 10 ? (std::uint32_t{'0'} + m) | (std::uint32_t{' '} << 8) | (3u << 24)
                      : (std::uint32_t{'0'} + m / 10) | ((std::uint32_t{'0'} + m % 10) << 8) |
                            (std::uint32_t{' '} << 16) | (4u << 24);
  }
  return texts;
}();

// Puts the low `size` bytes of `word` at `to` in text order from the low byte: one store where the
// processor keeps its bytes that way (every build so far), byte by byte elsewhere.
template <typename Word>
inline void storeText(char* to, Word word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(to, &word, sizeof word);
  } else {
    for (std::size_t i = 0; i < sizeof word; ++i)
      to[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
  }
}

// The text of a whole value of magnitude below 10,000 as formatNumberInFull writes it: sign or
// blank, the digits, a blank (-0 prints as 0). The four digit places go in text order from the
// low byte, the leading zero places shifted out and the blank put after the last digit: no branch
// on the number of digits.
inline NumberText formatSmallWhole(int whole) {
  const auto magnitude = static_cast<std::uint32_t>(whole < 0 ? -whole : whole);
  // The sign place and the characters go in as one word, so that whoever copies the text next
  // reads it from one store rather than from several narrower ones.
  const std::uint64_t sign = whole < 0 ? '-' : ' ';
  NumberText result;
  if (magnitude < 100) {
    // Nearly every number the game prints: one table entry, no digit arithmetic.
    const std::uint32_t entry = twoDigitTexts[magnitude];
    const auto text = static_cast<std::uint32_t>(sign | (entry << 8));  // the length shifted out
    storeText(result.characters.data(), text);
    result.length = static_cast<int>(entry >> 24);
    return result;
  }
  const int count = 1 + int{magnitude >= 10} + int{magnitude >= 100} + int{magnitude >= 1000};
  std::uint64_t text = (std::uint64_t{'0' + magnitude / 1000}) |
                       (std::uint64_t{'0' + magnitude / 100 % 10} << 8) |
                       (std::uint64_t{'0' + magnitude / 10 % 10} << 16) |
                       (std::uint64_t{'0' + magnitude % 10} << 24);
  text >>= 8 * (4 - count);
  text |= std::uint64_t{' '} << (8 * count);
  storeText(result.characters.data(), sign | (text << 8));
  result.length = count + 2;
  return result;
}

}  // namespace numberTextDetail

// Inline, so that a caller gets a small whole value's text in registers, without a call.
inline NumberText formatNumber(float value) {
  // The common case first: nearly every army count and country number is a small whole value.
  if (value > -10000.0f && value < 10000.0f) {
    const int whole = static_cast<int>(value);  // in range: converted safely
    if (static_cast<float>(whole) == value) return numberTextDetail::formatSmallWhole(whole);
  }
  return formatNumberInFull(value);
}

}  // namespace conquest
