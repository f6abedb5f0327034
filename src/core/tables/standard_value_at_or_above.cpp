#include "core/tables/standard_value_at_or_above.h"

#include <algorithm>
#include <cmath>

namespace quillden {

StandardValue StandardValueAtOrAbove(const StandardValueIndex& index, float target) {
  const std::vector<float>& values = index.Values();
  const long last = index.RecordCount();
  if (std::isnan(target) || target > values.back()) return {values.back(), true, last};
  if (target <= 0 || target < values.front()) return {values.front(), true, 1};
  const auto found = std::lower_bound(values.begin(), values.end(), target);
  return {*found, false, static_cast<long>(found - values.begin()) + 1};
}

}  // namespace quillden
