#pragma once

#include <algorithm>
#include <cstddef>

namespace conquest {

// The first of [first, last) for which `after` is false, `after` being true for a leading run and
// false from there on: std::partition_point's answer, found by halving with the half chosen by a
// selection instead of a branch. Which half it is follows the chances, which no branch predictor
// foresees, and there is one such search on each side of every state's mode.
template <typename After>
const double* partitionPoint(const double* first, const double* last, After after) {
  auto length = static_cast<std::size_t>(last - first);
  while (length > 0) {
    const std::size_t half = length / 2;
    const bool right = after(first[half]);
    first = right ? first + half + 1 : first;
    length = right ? length - half - 1 : half;
  }
  return first;
}

// partitionPoint's answer, searched for outward from `guess` (first <= guess <= last) in steps
// that double, then by halving within the last step: a neighbouring state's cut-off lies a few
// terms from this one's, which this finds in a few looks where the halving of the whole takes
// a dozen dependent ones. The answer is the same: there is one point where `after` turns false.
template <typename After>
const double* partitionPointNear(const double* first, const double* last, const double* guess,
                                 After after) {
  std::ptrdiff_t step = 1;
  if (guess < last && after(*guess)) {
    const double* low = guess + 1;  // the answer is at low or after it
    while (last - low > step && after(low[step - 1])) {
      low += step;
      step *= 2;
    }
    return partitionPoint(low, last - low > step ? low + step : last, after);
  }
  const double* high = guess;  // the answer is at high or before it
  while (high - first > step && !after(high[-step])) {
    high -= step;
    step *= 2;
  }
  return partitionPoint(high - first > step ? high - step + 1 : first, high, after);
}

}  // namespace conquest
