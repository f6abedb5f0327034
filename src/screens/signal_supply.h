// The input signal, output signal and supply fields of the entry form, rows 10 to 18.
#pragma once

#include "screens/session.h"

namespace quillden {

// Both expect voutLimit set and colours 0 on 7 current. On return all three fields are accepted,
// or returnToMenu is set.
void EnterSignalAndSupplyDual(Session& session);
// A single rail swings half as far: the highest frequency's acceptance halved voutLimit.
void EnterSignalAndSupplySingle(Session& session);

}  // namespace quillden
