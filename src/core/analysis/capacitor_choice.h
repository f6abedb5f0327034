// `--caps up`: each capacitor becomes the next standard value at or above its ideal value, so
// every high-pass corner stays at or below the frequency it was sized for.
#pragma once

#include <string>
#include <vector>

#include "core/design_state.h"
#include "core/supply.h"
#include "core/tables/nearest_standard_value.h"

namespace quillden {

enum class CapacitorRule { Nearest, Up };

struct CapacitorChoice {
  std::string part;   // "C1", ...
  float nearest = 0;  // the lookup's choice
  float chosen = 0;   // at or above the ideal value
  long record = 0;    // where `chosen` stands in the capacitor table, from 1
  bool outside = false;
};

// Replaces c1Std, c2Std (and c3Std) and their outside-table marks by the values at or above the
// ideal ones in `capacitors`; one entry a capacitor, in the order of the panel.
std::vector<CapacitorChoice> ChooseCapacitorsAtOrAbove(DesignState& state, SupplyMode mode,
                                                       OutsideTableMarks& marks,
                                                       const StandardValueIndex& capacitors);

}  // namespace quillden
