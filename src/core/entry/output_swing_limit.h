// The largest output swing the op-amp delivers up to a given highest frequency.
#pragma once

#include "core/design_state.h"

namespace quillden {

// Sets voutLimit from fHigh: the limit of the first row whose bound fHigh does not exceed. Above
// the last bound voutLimit keeps its value.
void LookUpOutputSwingLimit(DesignState& state);

}  // namespace quillden
