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

// Snaps every pair from `index`, in order, setting the standard fields and the marks; `found`,
// when given, receives each pair's answer.
void SnapFrom(const StandardValueIndex& index, std::span<const PartField> pairs, DesignState& state,
              OutsideTableMarks& marks, StandardValue* found = nullptr);

}  // namespace quillden
