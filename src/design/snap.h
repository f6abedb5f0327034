// The snap steps: each opens one table, replaces a fixed list of ideal values by their nearest
// standard values and closes the table again.
#pragma once

#include <span>

#include "app/session.h"
#include "design/nearest_standard_value.h"
#include "design/table_files.h"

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

// Dual: R1, R2, R3. Single: R1, R3, R4.
void SnapResistorValues(Session& session, const TableFile& table, SupplyMode mode);
// Dual: C1, C2. Single: C1, C2, C3. Always from the capacitor table.
void SnapCapacitorValues(Session& session, SupplyMode mode);

// A table that can not be read ends the pass on this screen; the user returns to the menu.
void ShowUnreadableTable(Session& session, const std::filesystem::path& path,
                         const std::string& reason);

}  // namespace quillden
