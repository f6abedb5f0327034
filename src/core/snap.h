// Snapping: a fixed list of ideal values replaced by their nearest standard values from one
// table.
#pragma once

#include <span>

#include "core/design_state.h"
#include "core/supply.h"
#include "core/tables/nearest_standard_value.h"
#include "core/tables/table_files.h"

namespace quillden {

// The resistor table `tolerancePct` selects, compared exactly: 5 and 10 their own, every other
// value the 1 % table.
const TableFile& ResistorTableFor(float tolerancePct);

// One component: the ideal field searched for, the standard field set, its outside-table mark.
struct SnapPair {
  const char* name;  // "R1" ...
  float DesignState::*ideal;
  float DesignState::*standard;
  bool OutsideTableMarks::*outside;
};

// In the order they are snapped. Dual: R1, R2, R3 and C1, C2. Single: R1, R3, R4 and C1, C2, C3.
std::span<const SnapPair> ResistorPairs(SupplyMode mode);
std::span<const SnapPair> CapacitorPairs(SupplyMode mode);

// Snaps every pair from `index`, in order, setting the standard fields and the marks; `found`,
// when given, receives each pair's answer.
void SnapFrom(const StandardValueIndex& index, std::span<const SnapPair> pairs, DesignState& state,
              OutsideTableMarks& marks, StandardValue* found = nullptr);

}  // namespace quillden
