// The search of a table for the standard value nearest a target.
#pragma once

#include <vector>

#include "design/standard_value_table.h"

namespace quillden {

struct StandardValue {
  float value = 0;
  // The target lay outside the table (below its first value, above its last, zero, infinite or
  // not a number), and `value` is the nearer end of the table.
  bool outsideTable = false;
  long record = 0;  // the record `value` came from, from 1
};

// A linear scan from record 1 for the first value that, rounded to single precision, lies above
// `target`; the result is the nearer of it and the value before it, a tie going to the lower.
// `table` must be open (it then has at least two ascending, finite values).
StandardValue NearestStandardValue(const StandardValueTable& table, float target);

// An open table's values rounded to single precision, held for a binary search that gives the
// scan's answer: the first value above the target is the first whose rounded value lies above it,
// and the rounded values never descend.
class StandardValueIndex {
 public:
  explicit StandardValueIndex(const StandardValueTable& table);
  long RecordCount() const { return static_cast<long>(values_.size()); }
  float Value(long record) const { return values_[static_cast<std::size_t>(record - 1)]; }
  const std::vector<float>& Values() const { return values_; }

 private:
  std::vector<float> values_;
};

// NearestStandardValue's answer, found by halving.
StandardValue NearestStandardValue(const StandardValueIndex& index, float target);

}  // namespace quillden
