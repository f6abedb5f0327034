#include "design/standard_value_at_or_above.h"

#include <cmath>

namespace quillden {

StandardValue StandardValueAtOrAbove(const StandardValueTable& table, float target) {
  const long lastRecord = table.RecordCount();
  const float first = static_cast<float>(table.Value(1));
  const float last = static_cast<float>(table.Value(lastRecord));
  if (std::isnan(target) || target > last) return {last, true};
  if (target <= 0 || target < first) return {first, true};
  // Binary search for the first record whose single-precision value is at or above the target.
  long low = 1, high = lastRecord;
  while (low < high) {
    const long middle = low + (high - low) / 2;
    if (static_cast<float>(table.Value(middle)) < target) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return {static_cast<float>(table.Value(low)), false};
}

}  // namespace quillden
