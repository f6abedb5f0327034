#include "design/snap.h"

#include <span>

#include "design/nearest_standard_value.h"
#include "design/standard_value_table.h"

namespace quillden {
namespace {

constexpr SnapPair kDualResistors[] = {
    {"R1", &DesignState::r1Ideal, &DesignState::r1Std, &OutsideTableMarks::r1},
    {"R2", &DesignState::r2Ideal, &DesignState::r2Std, &OutsideTableMarks::r2},
    {"R3", &DesignState::r3Ideal, &DesignState::r3Std, &OutsideTableMarks::r3},
};
constexpr SnapPair kSingleResistors[] = {
    {"R1", &DesignState::r1Ideal, &DesignState::r1Std, &OutsideTableMarks::r1},
    {"R3", &DesignState::r3Ideal, &DesignState::r3Std, &OutsideTableMarks::r3},
    {"R4", &DesignState::r4Ideal, &DesignState::r4Std, &OutsideTableMarks::r4},
};
constexpr SnapPair kDualCapacitors[] = {
    {"C1", &DesignState::c1Ideal, &DesignState::c1Std, &OutsideTableMarks::c1},
    {"C2", &DesignState::c2Ideal, &DesignState::c2Std, &OutsideTableMarks::c2},
};
constexpr SnapPair kSingleCapacitors[] = {
    {"C1", &DesignState::c1Ideal, &DesignState::c1Std, &OutsideTableMarks::c1},
    {"C2", &DesignState::c2Ideal, &DesignState::c2Std, &OutsideTableMarks::c2},
    {"C3", &DesignState::c3Ideal, &DesignState::c3Std, &OutsideTableMarks::c3},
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
  SnapFrom(StandardValueIndex(table), pairs, session.state, session.outsideTable);
  table.Close();
}

}  // namespace

std::span<const SnapPair> ResistorPairs(SupplyMode mode) {
  if (mode == SupplyMode::Dual) return kDualResistors;
  return kSingleResistors;
}

std::span<const SnapPair> CapacitorPairs(SupplyMode mode) {
  if (mode == SupplyMode::Dual) return kDualCapacitors;
  return kSingleCapacitors;
}

void SnapFrom(const StandardValueIndex& index, std::span<const SnapPair> pairs, DesignState& state,
              OutsideTableMarks& marks, StandardValue* found) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const SnapPair& pair = pairs[i];
    const StandardValue nearest = NearestStandardValue(index, state.*pair.ideal);
    state.*pair.standard = nearest.value;
    marks.*pair.outside = nearest.outsideTable;
    if (found != nullptr) found[i] = nearest;
  }
}

const TableFile& ResistorTableFor(float tolerancePct) {
  if (tolerancePct == 1) return kOnePercentResistors;
  if (tolerancePct == 5) return kFivePercentResistors;
  if (tolerancePct == 10) return kTenPercentResistors;
  return kOnePercentResistors;
}

void SnapResistorValues(Session& session, const TableFile& table, SupplyMode mode) {
  SnapValues(session, table, ResistorPairs(mode));
}

void SnapCapacitorValues(Session& session, SupplyMode mode) {
  SnapValues(session, kCapacitors, CapacitorPairs(mode));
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
