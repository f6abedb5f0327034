#include "core/analysis/circuit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillden {
namespace {

using Complex = std::complex<double>;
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
  return std::arg(z) * 180 / std::numbers::pi;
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

std::complex<double> Response(const CircuitValues& c, const OpAmpModel& opAmp, double hz) {
  const Complex s(0, kTwoPi * hz);
  const Complex a = OpenLoopGain(opAmp, s);
  const Complex amplifier = a / (1.0 + a * FeedbackFraction(c, s));
  return HighPass(c.InputOhms() * c.c1, s) * amplifier * HighPass(c.loadOhms * c.c2, s);
}

double PhaseDegrees(const CircuitValues& c, const OpAmpModel& opAmp, double hz) {
  const Complex s(0, kTwoPi * hz);
  const Complex a = OpenLoopGain(opAmp, s);
  // Each factor stays within (-180, 180): the high-passes lead by up to 90 degrees, the closed
  // loop lags by up to 90 (dual) or leads by less than 90 below the C3 corner (single).
  return Degrees(HighPass(c.InputOhms() * c.c1, s)) +
         Degrees(a / (1.0 + a * FeedbackFraction(c, s))) + Degrees(HighPass(c.loadOhms * c.c2, s));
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

BandEdges MinusThreeDbEdges(const CircuitValues& c, const OpAmpModel& opAmp) {
  const double target = MidbandGain(c, opAmp) / std::numbers::sqrt2;
  // A grid over every corner the circuit can have, with room on both sides, finds the peak;
  // each edge is then the grid step below (above) it where the response crosses the target,
  // refined by bisection in log frequency.
  double lowest = opAmp.PoleHz(), highest = opAmp.gbwHz;
  for (const HighPassCorner& corner : HighPassCorners(c)) {
    if (std::isfinite(corner.hz) && corner.hz > 0) {
      lowest = std::min(lowest, corner.hz), highest = std::max(highest, corner.hz);
    }
  }
  const double first = std::log10(lowest) - 3, last = std::log10(highest) + 3;
  constexpr int kPerDecade = 24;
  const int steps = static_cast<int>(std::ceil((last - first) * kPerDecade));
  auto magnitudeAt = [&](double logHz) {
    return std::abs(Response(c, opAmp, std::pow(10, logHz)));
  };
  std::vector<double> grid(static_cast<std::size_t>(steps) + 1);
  std::size_t peak = 0;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    grid[i] = magnitudeAt(first + static_cast<double>(i) / kPerDecade);
    if (grid[i] > grid[peak]) peak = i;
  }
  BandEdges edges;
  if (!(grid[peak] >= target)) return edges;
  auto refine = [&](double below, double above) {  // magnitude(below) < target <= magnitude(above)
    for (int i = 0; i < 60; ++i) {
      const double middle = (below + above) / 2;
      (magnitudeAt(middle) < target ? below : above) = middle;
    }
    return std::pow(10, (below + above) / 2);
  };
  auto logAt = [&](std::size_t i) { return first + static_cast<double>(i) / kPerDecade; };
  for (std::size_t i = peak; i > 0; --i) {
    if (grid[i - 1] < target) {
      edges.lowerHz = refine(logAt(i - 1), logAt(i));
      break;
    }
  }
  for (std::size_t i = peak; i + 1 < grid.size(); ++i) {
    if (grid[i + 1] < target) {
      edges.upperHz = refine(logAt(i + 1), logAt(i));
      break;
    }
  }
  return edges;
}

}  // namespace quillden
