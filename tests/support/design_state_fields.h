// Every number of the design state by name, for tests that compare or fill whole states.
#pragma once

#include <vector>

#include "core/design_state.h"

namespace quillden::testing {

struct NamedField {
  const char* name;
  float DesignState::*field;
};

// In the order the design state declares them.
inline const std::vector<NamedField> kDesignStateNumbers = {
    {"voutPkPk", &DesignState::voutPkPk},
    {"vinPkPk", &DesignState::vinPkPk},
    {"fLow", &DesignState::fLow},
    {"loadOhms", &DesignState::loadOhms},
    {"tolerancePct", &DesignState::tolerancePct},
    {"vcc", &DesignState::vcc},
    {"fHigh", &DesignState::fHigh},
    {"voutLimit", &DesignState::voutLimit},
    {"gain", &DesignState::gain},
    {"r3Ideal", &DesignState::r3Ideal},
    {"rTotalDual", &DesignState::rTotalDual},
    {"r2Ideal", &DesignState::r2Ideal},
    {"r1Ideal", &DesignState::r1Ideal},
    {"c1Ideal", &DesignState::c1Ideal},
    {"c2Ideal", &DesignState::c2Ideal},
    {"r4Ideal", &DesignState::r4Ideal},
    {"rTotalSingle", &DesignState::rTotalSingle},
    {"c3Ideal", &DesignState::c3Ideal},
    {"r1Std", &DesignState::r1Std},
    {"r2Std", &DesignState::r2Std},
    {"r3Std", &DesignState::r3Std},
    {"r4Std", &DesignState::r4Std},
    {"c1Std", &DesignState::c1Std},
    {"c2Std", &DesignState::c2Std},
    {"c3Std", &DesignState::c3Std},
};

}  // namespace quillden::testing
