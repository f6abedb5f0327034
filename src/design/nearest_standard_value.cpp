#include "design/nearest_standard_value.h"

#include <cmath>

namespace quillden {

StandardValue NearestStandardValue(const StandardValueTable& table, float target) {
  const long lastRecord = table.RecordCount();
  // Nothing to scan for: infinity lies beyond the last value; zero, a negative infinity and a
  // value that is not a number are put to the first.
  if (std::isinf(target) && target > 0) {
    return {static_cast<float>(table.Value(lastRecord)), true};
  }
  if (!std::isfinite(target) || target == 0) return {static_cast<float>(table.Value(1)), true};

  // The first record whose value, rounded to single precision, lies above the target.
  long upperRecord = 1;
  float upper = 0;
  for (;; ++upperRecord) {
    if (upperRecord > lastRecord) {
      // No value lies above the target: the last one is the answer, exact or nearest.
      const float lastValue = static_cast<float>(table.Value(lastRecord));
      return {lastValue, target != lastValue};
    }
    const double v = table.Value(upperRecord);
    if (v > static_cast<double>(target)) {
      upper = static_cast<float>(v);
      if (upper > target) break;
    }
  }
  // Even the first value lies above the target.
  if (upperRecord == 1) return {upper, true};

  const float distanceUp = static_cast<float>(static_cast<double>(upper) - target);
  const float lower = static_cast<float>(table.Value(upperRecord - 1));
  const float distanceDown = static_cast<float>(static_cast<double>(target) - lower);
  return {distanceUp < distanceDown ? upper : lower, false};
}

}  // namespace quillden
