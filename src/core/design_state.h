// The one record through which the steps of a design talk to each other.
#pragma once

namespace quillden {

// The design's own fields, in single precision. What the menu reads and the flag that ends a pass
// early belong to the front end that runs the menu (see the session).
struct DesignState {
  // Requirements, written by the entry form.
  float voutPkPk = 0;
  float vinPkPk = 0;
  float fLow = 0;
  float loadOhms = 0;
  float tolerancePct = 0;
  float vcc = 0;
  float fHigh = 0;
  float voutLimit = 0;

  // Derived and ideal values, written by the calculations.
  float gain = 0;
  float r3Ideal = 0;
  float rTotalDual = 0;
  float r2Ideal = 0;
  float r1Ideal = 0;
  float c1Ideal = 0;
  float c2Ideal = 0;
  float r4Ideal = 0;
  float rTotalSingle = 0;
  float c3Ideal = 0;

  // Standard values, written by the lookup and rescaled by the value panels.
  float r1Std = 0;
  float r2Std = 0;
  float r3Std = 0;
  float r4Std = 0;
  float c1Std = 0;
  float c2Std = 0;
  float c3Std = 0;
};

}  // namespace quillden
