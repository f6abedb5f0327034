// The snap steps: each opens one table, replaces a fixed list of ideal values by their nearest
// standard values and closes the table again.
#pragma once

#include "app/session.h"
#include "design/table_files.h"

namespace quillden {

// The resistor table `tolerancePct` selects, compared exactly: 5 and 10 their own, every other
// value the 1 % table.
const TableFile& ResistorTableFor(float tolerancePct);

// Dual: R1, R2, R3. Single: R1, R3, R4.
void SnapResistorValues(Session& session, const TableFile& table, SupplyMode mode);
// Dual: C1, C2. Single: C1, C2, C3. Always from the capacitor table.
void SnapCapacitorValues(Session& session, SupplyMode mode);

// A table that can not be read ends the pass on this screen; the user returns to the menu.
void ShowUnreadableTable(Session& session, const std::filesystem::path& path,
                         const std::string& reason);

}  // namespace quillden
