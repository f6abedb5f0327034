// The search of a table for the first standard value at or above a target, for parts that must
// not come out smaller than sized (a coupling capacitor keeps its corner at or below its
// target).
#pragma once

#include "core/tables/nearest_standard_value.h"

namespace quillden {

// The smallest table value that, rounded to single precision, is not below `target`. A target
// above the last value, infinite or not a number gives the last value, zero or below the first
// the first; both marked outside the table as NearestStandardValue marks them.
StandardValue StandardValueAtOrAbove(const StandardValueIndex& index, float target);

}  // namespace quillden
