#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "random/random.hpp"

namespace conquest {

// One die per place of `dice`, in order, each dieOf the next numerator: four numerators at a time
// while four places are left, the same draws in the same order as one at a time.
inline void rollDiceEachInto(std::span<float> dice, RandomGenerator& random) {
  std::size_t place = 0;
  for (; place + 4 <= dice.size(); place += 4) {
    const std::array<std::uint32_t, 4> drawn = random.nextFourNumerators();
    for (std::size_t i = 0; i < drawn.size(); ++i) dice[place + i] = dieOf(drawn[i]);
  }
  for (; place < dice.size(); ++place) dice[place] = dieOf(random.nextNumerator());
}

// The same dice, and the same state after them. Where the processor has SSE2 (every x86-64
// build), the states are held two to a register, each in the low half of a 64-bit lane, eight in
// four registers. A lane steps eight states on with one 32 x 32 -> 64-bit multiply and an add: the
// low half of the product is the state mod 2^32, and the high halves are never read. A die less
// one is (6 * numerator) >> 31 = (12 * numerator) >> 32, and 12 * numerator is 6 times the state
// with its low bit cleared, below 6 * 2^32: the high half of that product, exact in 64 bits. Eight
// dice a round while eight places are left, then four if four are, then the first lanes of the
// next four for the last one to three; the generator is left at the last die's state. Elsewhere
// rollDiceEachInto.
inline void rollDiceInto(std::span<float> dice, RandomGenerator& random) {
#if defined(__SSE2__)
  if (dice.empty()) return;
  const __m128i from = _mm_set1_epi32(static_cast<int>(random.state));
  // The states `first` and `second` steps on from the present state, in the two lanes.
  const auto twoStates = [from](std::size_t first, std::size_t second) {
    const auto& ahead = RandomGenerator::stepsAhead;
    const __m128i multipliers = _mm_set_epi32(0, static_cast<int>(ahead[second - 1].multiplier), 0,
                                              static_cast<int>(ahead[first - 1].multiplier));
    const __m128i increments = _mm_set_epi32(0, static_cast<int>(ahead[second - 1].increment), 0,
                                             static_cast<int>(ahead[first - 1].increment));
    return _mm_add_epi32(_mm_mul_epu32(from, multipliers), increments);
  };
  const RandomGenerator::Step eight = RandomGenerator::stepsAhead[7];
  const __m128i eightMultiplier = _mm_set1_epi32(static_cast<int>(eight.multiplier));
  const __m128i eightIncrement = _mm_set1_epi32(static_cast<int>(eight.increment));
  const auto stepEight = [&](__m128i states) {
    return _mm_add_epi32(_mm_mul_epu32(states, eightMultiplier), eightIncrement);
  };
  const __m128i lowBitCleared = _mm_set1_epi32(-2);
  const __m128i six = _mm_set1_epi32(6);
  const __m128i one = _mm_set1_epi32(1);
  // The four dice of two registers of states, as single-precision values in order.
  const auto fourDice = [&](__m128i firstStates, __m128i secondStates) {
    const __m128i firstProducts = _mm_mul_epu32(_mm_and_si128(firstStates, lowBitCleared), six);
    const __m128i secondProducts = _mm_mul_epu32(_mm_and_si128(secondStates, lowBitCleared), six);
    const __m128 highHalves = _mm_shuffle_ps(
        _mm_castsi128_ps(firstProducts), _mm_castsi128_ps(secondProducts), _MM_SHUFFLE(3, 1, 3, 1));
    return _mm_cvtepi32_ps(_mm_add_epi32(_mm_castps_si128(highHalves), one));
  };
  // The state in the lower or the upper lane of a register.
  const auto lower = [](__m128i states) {
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(states));
  };
  const auto upper = [](__m128i states) {
    return static_cast<std::uint32_t>(
        _mm_cvtsi128_si32(_mm_shuffle_epi32(states, _MM_SHUFFLE(2, 2, 2, 2))));
  };

  __m128i states12 = twoStates(1, 2);
  __m128i states34 = twoStates(3, 4);
  __m128i states56 = twoStates(5, 6);
  __m128i states78 = twoStates(7, 8);
  // The state of the last die of the last whole register rolled, in its upper lane; set before it
  // is read, as at least one die is rolled.
  __m128i lastStates = states34;
  float* out = dice.data();
  std::size_t left = dice.size();
  for (; left >= 8; left -= 8, out += 8) {
    _mm_storeu_ps(out, fourDice(states12, states34));
    _mm_storeu_ps(out + 4, fourDice(states56, states78));
    lastStates = states78;
    states12 = stepEight(states12);
    states34 = stepEight(states34);
    states56 = stepEight(states56);
    states78 = stepEight(states78);
  }
  if (left >= 4) {
    _mm_storeu_ps(out, fourDice(states12, states34));
    lastStates = states34;
    states12 = states56;
    states34 = states78;
    left -= 4;
    out += 4;
  }
  const __m128 rest = fourDice(states12, states34);
  switch (left) {
    case 0:
      random.state = upper(lastStates);
      break;
    case 1:
      _mm_store_ss(out, rest);
      random.state = lower(states12);
      break;
    case 2:
      _mm_storel_pi(reinterpret_cast<__m64*>(out), rest);
      random.state = upper(states12);
      break;
    default:  // 3
      _mm_storel_pi(reinterpret_cast<__m64*>(out), rest);
      _mm_store_ss(out + 2, _mm_movehl_ps(rest, rest));
      random.state = lower(states34);
      break;
  }
#else
  rollDiceEachInto(dice, random);
#endif
}

}  // namespace conquest
