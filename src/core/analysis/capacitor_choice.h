// `--caps up`: each capacitor becomes the next standard value at or above its ideal value, so
// every high-pass corner stays at or below the frequency it was sized for.
#pragma once

#include "core/design_request.h"

namespace quillden {

// Every capacitor of `result` (its state, marks and components) becomes the value at or above
// its ideal one in `capacitors`; each change is kept in result.capacitorChanges, in the order of
// the panel.
void ChooseCapacitorsAtOrAbove(DesignResult& result, const LoadedTable& capacitors);

}  // namespace quillden
