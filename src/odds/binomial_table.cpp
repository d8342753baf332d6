#include "odds/binomial_table.hpp"

#include <algorithm>
#include <stdexcept>

namespace conquest {

namespace {

// Terms this much smaller than the most likely one are left out. The battles that use the table
// drop any chance below 1e-24, and with up to 1500 trials the most likely term is above 1e-2.
constexpr double negligible = 1e-30;

}  // namespace

BinomialTable::BinomialTable(int trials, double success) {
  if (trials < 0 || !(success > 0 && success < 1)) {
    throw std::invalid_argument("BinomialTable: trials below 0 or a chance outside (0, 1)");
  }
  const double failure = 1 - success;
  // floor((n + 1) p) is a most likely count; clamped against rounding at the ends.
  mode_ = std::clamp(static_cast<int>((trials + 1) * success), 0, trials);

  // Relative terms, the mode's being 1: upward t(k + 1) = t(k) (n - k) / (k + 1) p / q, downward
  // t(k - 1) = t(k) k / (n - k + 1) q / p. The terms fall steadily away from the mode.
  std::vector<double> below;  // t(mode - 1), t(mode - 2), ...
  double term = 1;
  for (int k = mode_; k > 0; --k) {
    term *= static_cast<double>(k) / (trials - k + 1) * (failure / success);
    if (term < negligible) break;
    below.push_back(term);
  }
  std::vector<double> above;  // t(mode + 1), t(mode + 2), ...
  term = 1;
  for (int k = mode_; k < trials; ++k) {
    term *= static_cast<double>(trials - k) / (k + 1) * (success / failure);
    if (term < negligible) break;
    above.push_back(term);
  }

  first_ = mode_ - static_cast<int>(below.size());
  chances_.assign(below.rbegin(), below.rend());
  chances_.push_back(1);
  chances_.insert(chances_.end(), above.begin(), above.end());
  // Normalised to a sum of 1.
  double sum = 0;
  for (const double t : chances_) sum += t;
  for (double& t : chances_) t /= sum;
}

}  // namespace conquest
