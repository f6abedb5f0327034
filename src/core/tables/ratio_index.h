// The ratios of a table's values, for finding the pairs of values whose ratio comes nearest a
// target without trying every pair. A table of a series repeats its decade: value i + P is ten
// times value i (P the series' length), to a few units in the float's last place. So every
// ratio of two values is, in logarithms, a difference of two of the decade's mantissas plus
// whole decades, and the P x P differences, sorted once, answer for every target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillden {

class RatioIndex {
 public:
  RatioIndex() = default;
  // Empty (Periodic() false) where the values do not repeat by decades.
  explicit RatioIndex(std::span<const float> values);

  bool Periodic() const { return period_ > 0; }
  std::size_t Period() const { return period_; }
  // How far the logarithms of the values may stand from a decade's exact repetition.
  double Slack() const { return slack_; }
  // ln 10, as the differences are reduced by it.
  double Ln10() const { return ln10_; }

  // Every difference (ln v[numerator] - ln v[denominator]) reduced into [0, ln 10), ascending,
  // the two mantissas numbered from 0 within the first decade; Logs()[i] is the difference of
  // Numerator(i) over Denominator(i).
  const std::vector<double>& Logs() const { return logs_; }
  std::size_t Numerator(std::size_t i) const { return pairs_[i] >> 16; }
  std::size_t Denominator(std::size_t i) const { return pairs_[i] & 0xFFFF; }
  // The first difference not below `log` (in [0, ln 10)); Logs().size() where none is.
  std::size_t FirstAtOrAbove(double log) const;

 private:
  static constexpr std::size_t kBuckets = 4096;
  std::size_t period_ = 0;
  double slack_ = 0;
  double ln10_ = 0;
  std::vector<double> logs_;
  std::vector<std::uint32_t> pairs_;
  // By bucket of [0, ln 10) in kBuckets equal parts: the first difference at or above its
  // start.
  std::vector<std::uint32_t> bucketStart_;
};

}  // namespace quillden
