#pragma once

#include <vector>

namespace conquest {

// The chances of k successes in n independent trials, each won with the same chance, for the k
// whose chance is not negligible (at least 1e-30 of the most likely k's). Built with products and
// quotients alone, from the most likely k outward, so every build gives the same values.
class BinomialTable {
 public:
  BinomialTable(int trials, double success);

  int first() const { return first_; }  // the smallest k held
  int mode() const { return mode_; }    // the most likely k
  int last() const { return first_ + static_cast<int>(chances_.size()) - 1; }
  // The chance of k successes, for first() <= k <= last().
  double operator[](int k) const { return chances_[static_cast<std::size_t>(k - first_)]; }
  const double* data() const { return chances_.data(); }  // the chance of first() successes

 private:
  int first_ = 0;
  int mode_ = 0;
  std::vector<double> chances_;
};

}  // namespace conquest
