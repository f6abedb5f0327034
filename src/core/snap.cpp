#include "core/snap.h"

#include <span>

#include "core/tables/nearest_standard_value.h"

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

}  // namespace quillden
