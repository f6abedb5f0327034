#include "screens/compute_values.h"

#include <algorithm>

#include "core/calculations.h"
#include "core/snap.h"
#include "core/tables/nearest_standard_value.h"
#include "core/tables/standard_value_table.h"
#include "screens/steps.h"

namespace quillden {
namespace {

void ShowComputingNotice(Console& console) {
  console.ClearScreen();
  console.MoveCursor(12, 32);
  console.PrintText("COMPUTING VALUES", true);
}

void SnapValues(Session& session, const TableFile& tableFile, std::span<const PartField> pairs) {
  if (session.menu.ReturningToMenu()) return;
  const std::filesystem::path path = session.dataDirectory / tableFile.name;
  if (session.openedTables != nullptr) session.openedTables->push_back(tableFile.name);
  StandardValueTable table;
  const std::string reason = table.Open(path, tableFile.recordLength);
  if (!reason.empty()) {
    ShowUnreadableTable(session, path, reason);
    session.menu.SetReturnToMenu();
    return;
  }
  SnapFrom(StandardValueIndex(table), pairs, session.state, session.outsideTable);
  table.Close();
}

}  // namespace

void ComputeDualValues(Session& session) {
  if (session.menu.ReturningToMenu()) return;
  ShowComputingNotice(session.console);
  CalculateDualValues(session.state);
  SnapResistorValues(session, ResistorTableFor(session.state.tolerancePct), SupplyMode::Dual);
  SnapCapacitorValues(session, SupplyMode::Dual);
}

void ComputeSingleValues(Session& session) {
  if (session.menu.ReturningToMenu()) return;
  ShowComputingNotice(session.console);
  CalculateSingleValues(session.state);
  SnapResistorValues(session, ResistorTableFor(session.state.tolerancePct), SupplyMode::Single);
  SnapCapacitorValues(session, SupplyMode::Single);
}

void SnapResistorValues(Session& session, const TableFile& table, SupplyMode mode) {
  SnapValues(session, table, Describe(mode).resistors);
}

void SnapCapacitorValues(Session& session, SupplyMode mode) {
  SnapValues(session, kCapacitors, Describe(mode).capacitors);
}

// The message flows on from row 12 by the console's line rules, so a long path wraps; the prompt
// stands on row 14, or on the row after the message when that ran further.
void ShowUnreadableTable(Session& session, const std::filesystem::path& path,
                         const std::string& reason) {
  Console& console = session.console;
  console.SetColours(15, 1);
  console.ClearScreen();
  console.MoveCursor(12, 4);
  console.PrintText("Can not read the standard-value table ", false);
  console.PrintText(path.string(), false);
  // The reason follows on the same row when it fits, else it starts the next one.
  const std::string because = "(" + reason + ")";
  const bool fits = console.CursorColumn() + 1 + static_cast<int>(because.size()) <= kColumns + 1;
  console.PrintText(fits ? " " + because : because, true);
  console.MoveCursor(std::max(14, console.CursorRow()), 4);
  const std::string ignored = console.ReadLine("Press <ENTER> to return to the MAIN MENU.");
}

}  // namespace quillden
