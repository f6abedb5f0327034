// What a design pass knows besides the design state: its supply mode, and which components the
// lookup took from outside their tables. Apart from the session, so that code which reads a
// finished design (the circuit analysis) needs nothing of the console.
#pragma once

namespace quillden {

enum class SupplyMode { Dual, Single };

// Components whose target lay outside its table; the panel marks them.
struct OutsideTableMarks {
  bool r1 = false, r2 = false, r3 = false, r4 = false;
  bool c1 = false, c2 = false, c3 = false;
};

}  // namespace quillden
