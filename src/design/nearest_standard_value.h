// The search of an open table for the standard value nearest a target.
#pragma once

#include "design/standard_value_table.h"

namespace quillden {

struct StandardValue {
  float value = 0;
  // The target lay outside the table (below its first value, above its last, zero, infinite or
  // not a number), and `value` is the nearer end of the table.
  bool outsideTable = false;
};

// A linear scan from record 1 for the first value that, rounded to single precision, lies above
// `target`; the result is the nearer of it and the value before it, a tie going to the lower.
// `table` must be open (it then has at least two ascending, finite values).
StandardValue NearestStandardValue(const StandardValueTable& table, float target);

}  // namespace quillden
