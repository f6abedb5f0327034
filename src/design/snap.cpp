#include "design/snap.h"

#include <span>

#include "design/nearest_standard_value.h"
#include "design/standard_value_table.h"

namespace quillden {
namespace {

// One component: the ideal field searched for, the standard field set, its outside-table mark.
struct SnapPair {
  float DesignState::*ideal;
  float DesignState::*standard;
  bool OutsideTableMarks::*outside;
};

constexpr SnapPair kDualResistors[] = {
    {&DesignState::r1Ideal, &DesignState::r1Std, &OutsideTableMarks::r1},
    {&DesignState::r2Ideal, &DesignState::r2Std, &OutsideTableMarks::r2},
    {&DesignState::r3Ideal, &DesignState::r3Std, &OutsideTableMarks::r3},
};
constexpr SnapPair kSingleResistors[] = {
    {&DesignState::r1Ideal, &DesignState::r1Std, &OutsideTableMarks::r1},
    {&DesignState::r3Ideal, &DesignState::r3Std, &OutsideTableMarks::r3},
    {&DesignState::r4Ideal, &DesignState::r4Std, &OutsideTableMarks::r4},
};
constexpr SnapPair kDualCapacitors[] = {
    {&DesignState::c1Ideal, &DesignState::c1Std, &OutsideTableMarks::c1},
    {&DesignState::c2Ideal, &DesignState::c2Std, &OutsideTableMarks::c2},
};
constexpr SnapPair kSingleCapacitors[] = {
    {&DesignState::c1Ideal, &DesignState::c1Std, &OutsideTableMarks::c1},
    {&DesignState::c2Ideal, &DesignState::c2Std, &OutsideTableMarks::c2},
    {&DesignState::c3Ideal, &DesignState::c3Std, &OutsideTableMarks::c3},
};

void SnapValues(Session& session, const TableFile& tableFile, std::span<const SnapPair> pairs) {
  if (session.state.ReturningToMenu()) return;
  const std::filesystem::path path = session.dataDirectory / tableFile.name;
  if (session.openedTables != nullptr) session.openedTables->push_back(tableFile.name);
  StandardValueTable table;
  const std::string reason = table.Open(path, tableFile.recordLength);
  if (!reason.empty()) {
    ShowUnreadableTable(session, path, reason);
    session.state.SetReturnToMenu();
    return;
  }
  for (const SnapPair& pair : pairs) {
    const StandardValue found = NearestStandardValue(table, session.state.*pair.ideal);
    session.state.*pair.standard = found.value;
    session.outsideTable.*pair.outside = found.outsideTable;
  }
  table.Close();
}

}  // namespace

const TableFile& ResistorTableFor(float tolerancePct) {
  if (tolerancePct == 1) return kOnePercentResistors;
  if (tolerancePct == 5) return kFivePercentResistors;
  if (tolerancePct == 10) return kTenPercentResistors;
  return kOnePercentResistors;
}

void SnapResistorValues(Session& session, const TableFile& table, SupplyMode mode) {
  if (mode == SupplyMode::Dual) {
    SnapValues(session, table, kDualResistors);
  } else {
    SnapValues(session, table, kSingleResistors);
  }
}

void SnapCapacitorValues(Session& session, SupplyMode mode) {
  if (mode == SupplyMode::Dual) {
    SnapValues(session, kCapacitors, kDualCapacitors);
  } else {
    SnapValues(session, kCapacitors, kSingleCapacitors);
  }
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
