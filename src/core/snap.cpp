#include "core/snap.h"

#include <span>

#include "core/tables/nearest_standard_value.h"

namespace quillden {
void SnapFrom(const StandardValueIndex& index, std::span<const PartField> pairs, DesignState& state,
              OutsideTableMarks& marks, StandardValue* found) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const PartField& pair = pairs[i];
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
