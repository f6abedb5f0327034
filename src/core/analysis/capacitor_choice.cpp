#include "core/analysis/capacitor_choice.h"

#include "core/tables/standard_value_at_or_above.h"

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

std::vector<CapacitorChoice> ChooseCapacitorsAtOrAbove(DesignState& state, SupplyMode mode,
                                                       OutsideTableMarks& marks,
                                                       const StandardValueIndex& capacitors) {
  std::vector<CapacitorChoice> changes;
  const int count = mode == SupplyMode::Dual ? 2 : 3;
  for (int i = 0; i < count; ++i) {
    const Capacitor& c = kCapacitorParts[i];
    const StandardValue up = StandardValueAtOrAbove(capacitors, state.*c.ideal);
    changes.push_back({c.part, state.*c.standard, up.value, up.record, up.outsideTable});
    state.*c.standard = up.value;
    marks.*c.outside = up.outsideTable;
  }
  return changes;
}

}  // namespace quillden
