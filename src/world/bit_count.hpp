#pragma once

#include <cstdint>

namespace conquest {

// The number of set bits of `bits`, counted in parallel within the word. std::popcount becomes a
// library call on a processor the build may not assume has a counting instruction; this is a few
// shifts and masks on every target, with the same result.
constexpr int countBits(std::uint64_t bits) {
  bits = bits - ((bits >> 1) & 0x5555555555555555u);
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

}  // namespace conquest
