#include "analysis/capacitor_choice.h"

#include "design/standard_value_at_or_above.h"
#include "design/standard_value_table.h"
#include "design/table_files.h"

namespace quillden {
namespace {

struct Capacitor {
  const char* part;
  float DesignState::*ideal;
  float DesignState::*standard;
  bool OutsideTableMarks::*outside;
};

constexpr Capacitor kCapacitorParts[] = {
    {"C1", &DesignState::c1Ideal, &DesignState::c1Std, &OutsideTableMarks::c1},
    {"C2", &DesignState::c2Ideal, &DesignState::c2Std, &OutsideTableMarks::c2},
    {"C3", &DesignState::c3Ideal, &DesignState::c3Std, &OutsideTableMarks::c3},
};

}  // namespace

std::string ChooseCapacitorsAtOrAbove(DesignState& state, SupplyMode mode, OutsideTableMarks& marks,
                                      const std::filesystem::path& dataDirectory,
                                      std::vector<CapacitorChoice>& changes) {
  StandardValueTable table;
  const std::string reason = table.Open(dataDirectory / kCapacitors.name, kCapacitors.recordLength);
  if (!reason.empty()) return reason;
  const int count = mode == SupplyMode::Dual ? 2 : 3;
  for (int i = 0; i < count; ++i) {
    const Capacitor& c = kCapacitorParts[i];
    const StandardValue up = StandardValueAtOrAbove(table, state.*c.ideal);
    changes.push_back({c.part, state.*c.standard, up.value});
    state.*c.standard = up.value;
    marks.*c.outside = up.outsideTable;
  }
  return "";
}

}  // namespace quillden
