#include "core/tables/ratio_index.h"

#include <algorithm>
#include <cmath>

#include "core/analysis/portable_math.h"

namespace quillden {

RatioIndex::RatioIndex(std::span<const float> values) {
  const std::size_t n = values.size();
  if (n < 3) return;
  // The period: the first value at ten times the first, within the float's rounding.
  std::size_t period = 1;
  while (period < n && values[period] < values[0] * 9.99f) ++period;
  if (period >= n || period > 4096 || std::abs(values[period] / values[0] - 10.0f) > 1e-5f) {
    return;
  }
  // How far each value's logarithm stands from its mantissa in the first decade plus whole
  // decades.
  const double ln10 = PortableLog(10.0);
  double slack = 0;
  for (std::size_t i = period; i < n; ++i) {
    const double decades = static_cast<double>(i / period);
    const double off = PortableLog(static_cast<double>(values[i])) -
                       PortableLog(static_cast<double>(values[i % period])) - decades * ln10;
    slack = std::max(slack, std::abs(off));
  }
  // More than rounding: no series.
  if (!(slack < 1e-5)) return;
  std::vector<double> mantissas(period);
  for (std::size_t i = 0; i < period; ++i) {
    mantissas[i] =
        PortableLog(static_cast<double>(values[i])) - PortableLog(static_cast<double>(values[0]));
  }
  struct Difference {
    double log;
    std::uint32_t pair;
  };
  std::vector<Difference> differences;
  differences.reserve(period * period);
  for (std::size_t j = 0; j < period; ++j) {
    for (std::size_t k = 0; k < period; ++k) {
      double d = mantissas[j] - mantissas[k];
      if (d < 0) d += ln10;
      differences.push_back({d, static_cast<std::uint32_t>(j << 16 | k)});
    }
  }
  std::sort(differences.begin(), differences.end(),
            [](const Difference& a, const Difference& b) { return a.log < b.log; });
  for (const Difference& d : differences) logs_.push_back(d.log), pairs_.push_back(d.pair);
  bucketStart_.resize(kBuckets + 1);
  std::size_t at = 0;
  for (std::size_t b = 0; b <= kBuckets; ++b) {
    const double start = ln10 * static_cast<double>(b) / kBuckets;
    while (at < logs_.size() && logs_[at] < start) ++at;
    bucketStart_[b] = static_cast<std::uint32_t>(at);
  }
  period_ = period;
  ln10_ = ln10;
  // A difference takes two values, each as far from its mantissa at most; and the rounding of
  // the logarithms and their sums, far below that.
  slack_ = 2 * slack + 1e-12;
}

std::size_t RatioIndex::FirstAtOrAbove(double log) const {
  const double scaled = log / ln10_ * kBuckets;
  if (!(scaled >= 0)) return 0;
  const std::size_t bucket = std::min(kBuckets - 1, static_cast<std::size_t>(scaled));
  // The bucket's start may round either way of `log`: from the bucket before.
  std::size_t at = bucketStart_[bucket > 0 ? bucket - 1 : 0];
  while (at < logs_.size() && logs_[at] < log) ++at;
  return at;
}

}  // namespace quillden
