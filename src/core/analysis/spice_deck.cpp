#include "core/analysis/spice_deck.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/analysis/circuit.h"
#include "core/text/shortest_float.h"

namespace quillden {
namespace {

// Shortest decimal that reads back to the same value.
std::string Number(double value) {
  return ShortestString(value);
}
std::string Number(float value) {
  return ShortestString(value);
}

// The op-amp as the analysis models it: a transconductance into a resistor and capacitor whose
// pole is GBW / A0, then a unity buffer. The transconductance saturates at the current that
// charges the capacitor at the slew rate (tanh keeps its small-signal gain exactly gm).
std::string OpAmpSubcircuit(const OpAmpModel& opAmp) {
  constexpr double kPoleOhms = 1e6;
  const double gm = opAmp.a0 / kPoleOhms;
  const double poleFarads = 1 / (2 * std::numbers::pi * opAmp.PoleHz() * kPoleOhms);
  const double maxAmps = opAmp.slewVPerUs * 1e6 * poleFarads;
  return "* IC1, NE531N: single-pole model, A0 " + Number(opAmp.a0) + ", GBW " +
         Number(opAmp.gbwHz) + " Hz, slew rate " + Number(opAmp.slewVPerUs) +
         " V/us\n"
         ".subckt ne531 inp inn out vcc vee\n"
         "BGM 0 pole I = " +
         Number(maxAmps) + " * tanh(" + Number(gm / maxAmps) +
         " * (V(inp) - V(inn)))\n"
         "RP pole 0 " +
         Number(kPoleOhms) + "\nCP pole 0 " + Number(poleFarads) +
         "\n"
         "EBUF out 0 pole 0 1\n"
         ".ends ne531\n";
}

}  // namespace

std::string SpiceDeck(const DesignState& s, SupplyMode mode, const OpAmpModel& opAmp) {
  const bool dual = mode == SupplyMode::Dual;
  const double fLow = s.fLow, fHigh = s.fHigh;
  const BandEdges edges = MinusThreeDbEdges(StandardCircuit(s, mode), opAmp);
  double sweepFrom = fLow / 100, sweepTo = fHigh * 100;
  if (edges.lowerHz) sweepFrom = std::min(sweepFrom, *edges.lowerHz / 10);
  if (edges.upperHz) sweepTo = std::max(sweepTo, *edges.upperHz * 10);
  // Far below the op-amp's pole its gain is A0; with every capacitor made huge this is the
  // mid-band gain of the report.
  const double midbandHz = opAmp.PoleHz() / 1e4;
  const std::string capacitors[] = {"c1", "c2", "c3"};
  const float* const standardCaps[] = {&s.c1Std, &s.c2Std, &s.c3Std};
  const int capacitorCount = dual ? 2 : 3;

  std::string d;
  d += std::string("* quillden: ") + (dual ? "dual" : "single") +
       "-supply capacitor-coupled non-inverting amplifier, NE531N\n";
  d += "* request: fLow " + Number(s.fLow) + " Hz, fHigh " + Number(s.fHigh) + " Hz, vin " +
       Number(s.vinPkPk) + " V pk-pk, vout " + Number(s.voutPkPk) + " V pk-pk, vcc " +
       Number(s.vcc) + " V, load " + Number(s.loadOhms) + " ohm, tolerance " +
       Number(s.tolerancePct) + " %\n";
  d += "* gain " + Number(s.gain) + "; parts are the chosen standard values\n";
  d += "VIN vin 0 DC 0 AC 1 SIN(0 " + Number(static_cast<double>(s.vinPkPk) / 2) + " " +
       Number(std::sqrt(fLow * fHigh)) + ")\n";
  d += "VCC vcc 0 DC " + Number(s.vcc) + "\n";
  if (dual) {
    d += "VEE vee 0 DC " + Number(-s.vcc) + "\n";
    d += "C1 vin inp " + Number(s.c1Std) + "\n";
    d += "R1 inp 0 " + Number(s.r1Std) + "\n";
    d += "XIC1 inp inn out vcc vee ne531\n";
    d += "R2 out inn " + Number(s.r2Std) + "\n";
    d += "R3 inn 0 " + Number(s.r3Std) + "\n";
  } else {
    d += "C1 vin inp " + Number(s.c1Std) + "\n";
    d += "R1 vcc inp " + Number(s.r1Std) + "\n";
    d += "R2 inp 0 " + Number(s.r1Std) + "\n";
    d += "XIC1 inp inn out vcc 0 ne531\n";
    d += "R3 out inn " + Number(s.r3Std) + "\n";
    d += "R4 inn leg " + Number(s.r4Std) + "\n";
    d += "C3 leg 0 " + Number(s.c3Std) + "\n";
  }
  d += "C2 out vout " + Number(s.c2Std) + "\n";
  d += "RLOAD vout 0 " + Number(s.loadOhms) + "\n";
  d += OpAmpSubcircuit(opAmp);

  d += ".control\n";
  d += "set numdgt=9\n";
  d += "* mid-band gain: every capacitor a short, the op-amp at its open-loop gain\n";
  for (int i = 0; i < capacitorCount; ++i) d += "alter " + capacitors[i] + " = 1e9\n";
  d += "ac lin 1 " + Number(midbandHz) + " " + Number(midbandHz) + "\n";
  d += "let midbandgain = mag(v(vout))\n";
  d += "let midbanddb = db(midbandgain)\n";
  d += "print midbandgain\n";
  for (int i = 0; i < capacitorCount; ++i) {
    d += "alter " + capacitors[i] + " = " + Number(*standardCaps[i]) + "\n";
  }
  d += "ac dec 100 " + Number(sweepFrom) + " " + Number(sweepTo) + "\n";
  d += "let edge = ac1.midbanddb - " + Number(10 * std::log10(2.0)) + "\n";
  d += "let phasedeg = cph(v(vout)) * " + Number(180 / std::numbers::pi) + "\n";
  d += "meas ac flower3db when vdb(vout)=$&edge rise=1\n";
  d += "meas ac fupper3db when vdb(vout)=$&edge fall=last\n";
  d += "meas ac dbatflow find vdb(vout) at=" + Number(fLow) + "\n";
  d += "meas ac dbatfhigh find vdb(vout) at=" + Number(fHigh) + "\n";
  d += "meas ac phaseatflow find phasedeg at=" + Number(fLow) + "\n";
  d += "meas ac phaseatfhigh find phasedeg at=" + Number(fHigh) + "\n";
  d += "* the responses relative to the mid-band gain\n";
  d += "let atflowdb = dbatflow - ac1.midbanddb\n";
  d += "let atfhighdb = dbatfhigh - ac1.midbanddb\n";
  d += "print atflowdb atfhighdb\n";
  d += "quit 0\n";
  d += ".endc\n";
  d += ".end\n";
  return d;
}

}  // namespace quillden
