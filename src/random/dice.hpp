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

// Of `pairs` pairs of dice, how many the attacker wins with the higher die (a tie is the
// defender's): pair k (from 1) is the die of the k-th state on from `attacker` against the die of
// the k-th state on from `defender`. The plain path, one pair after another.
inline int attackerWinsEach(std::uint32_t attacker, std::uint32_t defender, int pairs) {
  RandomGenerator attackerDice{attacker};
  RandomGenerator defenderDice{defender};
  int wins = 0;
  for (int k = 0; k < pairs; ++k) {
    const float attackerDie = dieOf(attackerDice.nextNumerator());
    const float defenderDie = dieOf(defenderDice.nextNumerator());
    wins += defenderDie < attackerDie ? 1 : 0;
  }
  return wins;
}

// The same count. Where the processor has SSE2, four pairs a round: each side's states two to a
// register as in rollDiceInto, a die less one being the high half of 6 x (state with its low bit
// cleared), so the two sides' high halves compare as their dice do. A round's pairs beyond
// `pairs` are left out by comparing their numbers with it, so the last round needs no branch of
// its own. Elsewhere attackerWinsEach.
inline int attackerWins(std::uint32_t attacker, std::uint32_t defender, int pairs) {
#if defined(__SSE2__)
  const auto& ahead = RandomGenerator::stepsAhead;
  // The states 1 and 2 (or 3 and 4) on from `from`, in the low halves of the two 64-bit lanes.
  const auto twoStates = [&](std::uint32_t from, std::size_t first) {
    const __m128i multipliers = _mm_set_epi32(0, static_cast<int>(ahead[first].multiplier), 0,
                                              static_cast<int>(ahead[first - 1].multiplier));
    const __m128i increments = _mm_set_epi32(0, static_cast<int>(ahead[first].increment), 0,
                                             static_cast<int>(ahead[first - 1].increment));
    return _mm_add_epi32(_mm_mul_epu32(_mm_set1_epi32(static_cast<int>(from)), multipliers),
                         increments);
  };
  const __m128i fourMultiplier = _mm_set1_epi32(static_cast<int>(ahead[3].multiplier));
  const __m128i fourIncrement = _mm_set1_epi32(static_cast<int>(ahead[3].increment));
  const auto stepFour = [&](__m128i states) {
    return _mm_add_epi32(_mm_mul_epu32(states, fourMultiplier), fourIncrement);
  };
  const __m128i lowBitCleared = _mm_set1_epi32(-2);
  const __m128i six = _mm_set1_epi32(6);
  // The dice less one in the high halves (odd elements) of the 64-bit lanes.
  const auto dice = [&](__m128i states) {
    return _mm_mul_epu32(_mm_and_si128(states, lowBitCleared), six);
  };
  __m128i attacker12 = twoStates(attacker, 1);
  __m128i attacker34 = twoStates(attacker, 3);
  __m128i defender12 = twoStates(defender, 1);
  __m128i defender34 = twoStates(defender, 3);
  // Each pair's number from 0 in the odd element of its lane; the even elements never count.
  __m128i numbers12 = _mm_set_epi32(1, 0x7FFFFFFF, 0, 0x7FFFFFFF);
  __m128i numbers34 = _mm_set_epi32(3, 0x7FFFFFFF, 2, 0x7FFFFFFF);
  const __m128i four = _mm_set_epi32(4, 0, 4, 0);
  const __m128i count = _mm_set1_epi32(pairs);
  __m128i wins = _mm_setzero_si128();
  for (int left = pairs; left > 0; left -= 4) {
    // All ones where the attacker's die is higher and the pair is one of the count.
    const __m128i won12 = _mm_and_si128(_mm_cmpgt_epi32(dice(attacker12), dice(defender12)),
                                        _mm_cmplt_epi32(numbers12, count));
    const __m128i won34 = _mm_and_si128(_mm_cmpgt_epi32(dice(attacker34), dice(defender34)),
                                        _mm_cmplt_epi32(numbers34, count));
    wins = _mm_sub_epi32(_mm_sub_epi32(wins, won12), won34);
    attacker12 = stepFour(attacker12);
    attacker34 = stepFour(attacker34);
    defender12 = stepFour(defender12);
    defender34 = stepFour(defender34);
    numbers12 = _mm_add_epi32(numbers12, four);
    numbers34 = _mm_add_epi32(numbers34, four);
  }
  wins = _mm_add_epi32(wins, _mm_shuffle_epi32(wins, _MM_SHUFFLE(1, 0, 3, 2)));
  return _mm_cvtsi128_si32(_mm_shuffle_epi32(wins, _MM_SHUFFLE(3, 3, 3, 1)));
#else
  return attackerWinsEach(attacker, defender, pairs);
#endif
}

}  // namespace conquest
