// The component calculations apart from the screen: the gain and the ideal values from the
// requirements in the design state. The snap steps then look up the standard values.
#pragma once

#include "core/design_state.h"

namespace quillden {

// gain, r3Ideal, rTotalDual, r2Ideal, r1Ideal, c1Ideal, c2Ideal.
void CalculateDualValues(DesignState& state);
// gain, r1Ideal, r2Ideal, r4Ideal, rTotalSingle, r3Ideal, c1Ideal, c2Ideal, c3Ideal.
void CalculateSingleValues(DesignState& state);

}  // namespace quillden
