#include "core/analysis/circuit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/analysis/portable_math.h"

namespace quillden {
namespace {

// The same arithmetic on every machine (see portable_math.h), so that every figure is too.
using Complex = Phasor;
constexpr double kTwoPi = 2 * std::numbers::pi;

Complex HighPass(double rc, Complex s) {
  return s * rc / (1.0 + s * rc);
}

// The gain network's ground leg: R3 alone (dual), R4 in series with C3 (single).
Complex GroundLeg(const CircuitValues& c, Complex s) {
  switch (c.mode) {
    case SupplyMode::Dual:
      return c.r3;
    case SupplyMode::Single:
      return c.r4 + 1.0 / (s * c.c3);
  }
  return c.r3;  // not reached: every supply has its case above
}

// The gain network's fraction of the output fed back to (-).
Complex FeedbackFraction(const CircuitValues& c, Complex s) {
  const Complex groundLeg = GroundLeg(c, s);
  return groundLeg / (c.FeedbackOhms() + groundLeg);
}

Complex OpenLoopGain(const OpAmpModel& opAmp, Complex s) {
  return opAmp.a0 / (1.0 + s / (kTwoPi * opAmp.PoleHz()));
}

double Degrees(Complex z) {
  return Angle(z) * 180 / std::numbers::pi;
}

std::complex<double> Standard(Complex z) {
  return {z.re, z.im};
}

}  // namespace

double CircuitValues::FeedbackOhms() const {
  switch (mode) {
    case SupplyMode::Dual:
      return r2;
    case SupplyMode::Single:
      return r3;
  }
  return r2;  // not reached: every supply has its case above
}

double CircuitValues::GroundLegOhms() const {
  switch (mode) {
    case SupplyMode::Dual:
      return r3;
    case SupplyMode::Single:
      return r4;
  }
  return r3;  // not reached
}

double CircuitValues::InputOhms() const {
  switch (mode) {
    case SupplyMode::Dual:
      return r1;
    case SupplyMode::Single:
      return r1 * r2 / (r1 + r2);  // for signals Vcc is ground
  }
  return r1;  // not reached
}

namespace {

// Each place R1 ... C3 of the circuit's values.
double CircuitValues::*const kPlaces[kComponentPlaces] = {
    &CircuitValues::r1, &CircuitValues::r2, &CircuitValues::r3, &CircuitValues::r4,
    &CircuitValues::c1, &CircuitValues::c2, &CircuitValues::c3};

}  // namespace

// The listed parts give every place the supply has, with the value the panel shows (a single
// supply's R2 is R1's standard value); an ideal value is the ideal field listed beside it.
CircuitValues StandardCircuit(const DesignState& s, SupplyMode mode) {
  CircuitValues c;
  c.mode = mode, c.loadOhms = s.loadOhms;
  for (const ListedPart& listed : Describe(mode).listed) {
    c.*kPlaces[listed.place] = s.*listed.part->standard;
  }
  return c;
}

CircuitValues IdealCircuit(const DesignState& s, SupplyMode mode) {
  CircuitValues c;
  c.mode = mode, c.loadOhms = s.loadOhms;
  for (const ListedPart& listed : Describe(mode).listed) c.*kPlaces[listed.place] = s.*listed.ideal;
  return c;
}

ResponseSections SectionsAt(const CircuitValues& c, const OpAmpModel& opAmp, double hz) {
  const Complex s(0, kTwoPi * hz);
  const Complex a = OpenLoopGain(opAmp, s);
  return {HighPass(c.InputOhms() * c.c1, s), a / (1.0 + a * FeedbackFraction(c, s)),
          HighPass(c.loadOhms * c.c2, s)};
}

double SectionDegrees(Phasor section) {
  return Degrees(section);
}

namespace {

// Each factor stays within (-180, 180): the high-passes lead by up to 90 degrees, the closed
// loop lags by up to 90 (dual) or leads by less than 90 below the C3 corner (single).
double PhaseOf(const ResponseSections& s) {
  return Degrees(s.input) + Degrees(s.amplifier) + Degrees(s.load);
}

}  // namespace

std::complex<double> Response(const CircuitValues& c, const OpAmpModel& opAmp, double hz) {
  const ResponseSections s = SectionsAt(c, opAmp, hz);
  return Standard(s.input * s.amplifier * s.load);
}

double PhaseDegrees(const CircuitValues& c, const OpAmpModel& opAmp, double hz) {
  return PhaseOf(SectionsAt(c, opAmp, hz));
}

ResponseWithPhase ResponseAndPhase(const CircuitValues& c, const OpAmpModel& opAmp, double hz) {
  const ResponseSections s = SectionsAt(c, opAmp, hz);
  return {Standard(s.input * s.amplifier * s.load), PhaseOf(s)};
}

double InverseLoopPower(double feedbackOhms, double groundLegOhms, double reactance,
                        double inverseA0, double poleTerm) {
  const double rf = feedbackOhms, rg = groundLegOhms, x = reactance, sum = rf + rg;
  const double inverse = 1 / (sum * sum + x * x);
  const double re = inverseA0 + (rg * sum + x * x) * inverse;
  const double im = poleTerm - x * rf * inverse;
  return re * re + im * im;
}

double Decibels(std::complex<double> h) {
  return 20 * PortableLog10(PortableHypot(h.real(), h.imag()));
}

double MidbandGain(double feedbackOhms, double groundLegOhms, double a0) {
  const double fraction = groundLegOhms / (feedbackOhms + groundLegOhms);
  return a0 / (1 + a0 * fraction);
}

double MidbandGain(const CircuitValues& c, const OpAmpModel& opAmp) {
  return MidbandGain(c.FeedbackOhms(), c.GroundLegOhms(), opAmp.a0);
}

std::vector<HighPassCorner> HighPassCorners(const CircuitValues& c) {
  auto corner = [](const char* part, double ohms, double farads) {
    return HighPassCorner{part, ohms, 1 / (kTwoPi * ohms * farads)};
  };
  std::vector<HighPassCorner> corners{corner("C1", c.InputOhms(), c.c1),
                                      corner("C2", c.loadOhms, c.c2)};
  switch (c.mode) {
    case SupplyMode::Dual:
      break;
    case SupplyMode::Single:
      corners.push_back(corner("C3", c.r4, c.c3));  // in the ground leg
      break;
  }
  return corners;
}

}  // namespace quillden
