// The amplifier as the schematics draw it, built from one set of part values, and its response.
//
// Dual supply: Vin - C1 - (+) input, R1 from there to ground; R2 from the output to (-), R3
// from (-) to ground; the output through C2 into the load.
// Single supply: Vin - C1 - (+) input, held at Vcc/2 by R1 (to Vcc) and R2 (to ground); R3 from
// the output to (-), R4 and C3 in series from (-) to ground; the output through C2 into the
// load. For signals Vcc is ground, so the input sees R1 in parallel with R2.
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis/opamp_model.h"
#include "core/analysis/portable_math.h"
#include "core/design_state.h"
#include "core/supply.h"

namespace quillden {

// Ohms and farads; the parts a supply does not have are 0.
struct CircuitValues {
  SupplyMode mode = SupplyMode::Dual;
  double r1 = 0, r2 = 0, r3 = 0, r4 = 0;
  double c1 = 0, c2 = 0, c3 = 0;
  double loadOhms = 0;

  // The feedback pair: from the output to (-), and from (-) towards ground.
  double FeedbackOhms() const;
  double GroundLegOhms() const;
  // What C1 sees towards ground.
  double InputOhms() const;
};

// The chosen standard values (the single supply's R2 is R1's standard value, as its panel shows).
CircuitValues StandardCircuit(const DesignState& state, SupplyMode mode);
// The ideal values the calculation sized.
CircuitValues IdealCircuit(const DesignState& state, SupplyMode mode);

// Vout / Vin at `hz` (above 0): every coupling capacitor, the gain network and the op-amp.
std::complex<double> Response(const CircuitValues& c, const OpAmpModel& opAmp, double hz);
// The phase of Response in degrees, continuous: the sum of each section's own phase, so a
// response that has turned by more than 180 degrees is not folded back.
double PhaseDegrees(const CircuitValues& c, const OpAmpModel& opAmp, double hz);
// The response's three sections at `hz`, which share no part: the input's high-pass (C1 and
// the resistance it sees), the closed loop (the gain network, the single supply's C3, the
// op-amp) and the load's high-pass (C2). Response is their product, PhaseDegrees the sum of
// their SectionDegrees in this order.
struct ResponseSections {
  Phasor input, amplifier, load;
};
ResponseSections SectionsAt(const CircuitValues& c, const OpAmpModel& opAmp, double hz);
double SectionDegrees(Phasor section);
// Both at once, each section computed once: the same numbers as Response and PhaseDegrees.
struct ResponseWithPhase {
  std::complex<double> response;
  double phaseDegrees = 0;
};
ResponseWithPhase ResponseAndPhase(const CircuitValues& c, const OpAmpModel& opAmp, double hz);

// The closed loop's power is 1 / |1 / A + F|^2, this the denominator: 1 / A = inverseA0 + j
// poleTerm (1 / A0 and f / pole / A0 at the frequency), F = (Rg - jX) / (Rf + Rg - jX) the
// fraction fed back, X the ground leg's reactance (0 where it has no capacitor).
double InverseLoopPower(double feedbackOhms, double groundLegOhms, double reactance,
                        double inverseA0, double poleTerm);

// 20 log10 |h|, by the portable functions.
double Decibels(std::complex<double> h);

// Every capacitor a short and the op-amp at its open-loop gain: A0 / (1 + A0 x feedback fraction).
double MidbandGain(double feedbackOhms, double groundLegOhms, double a0);
double MidbandGain(const CircuitValues& c, const OpAmpModel& opAmp);

// One high-pass section: a capacitor with the resistance it sees.
struct HighPassCorner {
  std::string part;  // "C1", "C2", "C3"
  double withOhms = 0;
  double hz = 0;  // 1 / (2 pi R C)
};
std::vector<HighPassCorner> HighPassCorners(const CircuitValues& c);

// Where the response falls to 1/sqrt(2) of the mid-band gain below and above its peak; none
// where it never rises that high.
struct BandEdges {
  std::optional<double> lowerHz, upperHz;
};
BandEdges MinusThreeDbEdges(const CircuitValues& c, const OpAmpModel& opAmp);

}  // namespace quillden
