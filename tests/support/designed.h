// A finished design state from a set of requirements, made by the program's own calculation and
// lookup over the built tables, as an interactive pass leaves it.
#pragma once

#include "core/entry/output_swing_limit.h"
#include "screens/steps.h"
#include "support/harness.h"

namespace quillden::testing {

struct Requirements {
  SupplyMode mode = SupplyMode::Dual;
  float fLow = 60, fHigh = 20000, vin = 1, vout = 10, vcc = 12, load = 10000, tolerance = 0;
};

struct Designed {
  DesignState state;
  OutsideTableMarks outside;
};

inline Designed Design(const Requirements& r) {
  Harness h;
  DesignState& s = h.session.state;
  s.fLow = r.fLow, s.fHigh = r.fHigh;
  LookUpOutputSwingLimit(h.session.state);
  if (r.mode == SupplyMode::Single) s.voutLimit = s.voutLimit / 2;
  s.vinPkPk = r.vin, s.voutPkPk = r.vout, s.vcc = r.vcc, s.loadOhms = r.load;
  s.tolerancePct = r.tolerance;
  h.session.mode = r.mode;
  EXPECT_EQ(h.Run(r.mode == SupplyMode::Dual ? ComputeDualValues : ComputeSingleValues), -1);
  EXPECT_FALSE(h.session.menu.ReturningToMenu());
  return {s, h.session.outsideTable};
}

// The two traced requests: 60 Hz to 20 kHz, 1 V in, 10 V out, 12 V, 10 kohm, 1 % parts.
inline const Requirements kTracedDual{};
inline const Requirements kTracedSingle{.mode = SupplyMode::Single};
// 5 % parts on a dual supply, a 400 Hz to 50 kHz band.
inline const Requirements kDualFivePercent{.mode = SupplyMode::Dual,
                                           .fLow = 400,
                                           .fHigh = 50000,
                                           .vin = 0.5,
                                           .vout = 12,
                                           .vcc = 15,
                                           .load = 2200,
                                           .tolerance = 5};
// 10 % parts on a single supply, a light load.
inline const Requirements kSingleTenPercent{.mode = SupplyMode::Single,
                                            .fLow = 100,
                                            .fHigh = 10000,
                                            .vin = 0.2f,
                                            .vout = 6,
                                            .vcc = 9,
                                            .load = 47000,
                                            .tolerance = 10};

}  // namespace quillden::testing
