#include "odds/partition_point.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace conquest {
namespace {

// Both searches give std::partition_point's answer for every split of runs of every length, and
// the search from a guess gives it from every guess in the range, its two ends included.
TEST(PartitionPoint, BothSearchesFindTheSplitFromEveryGuess) {
  for (int length = 0; length <= 40; ++length) {
    for (int split = 0; split <= length; ++split) {
      std::vector<double> terms(static_cast<std::size_t>(length));
      for (int i = 0; i < length; ++i) terms[static_cast<std::size_t>(i)] = i < split ? 0.0 : 1.0;
      const auto after = [](double term) { return term < 0.5; };
      const double* first = terms.data();
      const double* last = first + length;
      const double* expected = std::partition_point(first, last, after);
      ASSERT_EQ(partitionPoint(first, last, after), expected) << length << " " << split;
      for (const double* guess = first; guess <= last; ++guess) {
        ASSERT_EQ(partitionPointNear(first, last, guess, after), expected)
            << length << " " << split << " " << guess - first;
      }
    }
  }
}

}  // namespace
}  // namespace conquest
