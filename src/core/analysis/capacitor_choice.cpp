#include "core/analysis/capacitor_choice.h"

#include "core/tables/standard_value_at_or_above.h"

namespace quillden {

void ChooseCapacitorsAtOrAbove(DesignResult& result, const LoadedTable& capacitors) {
  for (const PartField& part : result.Supply().capacitors) {
    const StandardValue up = StandardValueAtOrAbove(capacitors.index, result.state.*part.ideal);
    result.capacitorChanges.push_back(
        {part.name, result.state.*part.standard, up.value, up.record, up.outsideTable});
    result.SetStandard(part, capacitors, static_cast<std::size_t>(up.record - 1), up.outsideTable);
  }
}

}  // namespace quillden
