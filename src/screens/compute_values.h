// The calculation steps of a pass: the computing notice, the component values, and the snap steps
// that look up each standard value in its table file.
#pragma once

#include <filesystem>
#include <string>

#include "core/tables/table_files.h"
#include "screens/session.h"

namespace quillden {

// Each snap step opens one table, snaps its fixed list of parts and closes the table again.
// Dual: R1, R2, R3. Single: R1, R3, R4.
void SnapResistorValues(Session& session, const TableFile& table, SupplyMode mode);
// Dual: C1, C2. Single: C1, C2, C3. Always from the capacitor table.
void SnapCapacitorValues(Session& session, SupplyMode mode);

// A table that can not be read ends the pass on this screen; the user returns to the menu.
void ShowUnreadableTable(Session& session, const std::filesystem::path& path,
                         const std::string& reason);

}  // namespace quillden
