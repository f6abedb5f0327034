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

// The gain network's fraction of the output fed back to (-).
Complex FeedbackFraction(const CircuitValues& c, Complex s) {
  if (c.mode == SupplyMode::Dual) return Complex(c.r3 / (c.r2 + c.r3));
  const Complex groundLeg = c.r4 + 1.0 / (s * c.c3);
  return groundLeg / (c.r3 + groundLeg);
}

Complex OpenLoopGain(const OpAmpModel& opAmp, Complex s) {
  return opAmp.a0 / (1.0 + s / (kTwoPi * opAmp.PoleHz()));
}

double Degrees(Complex z) {
  return std::arg(z) * 180 / std::numbers::pi;
}

}  // namespace

CircuitValues StandardCircuit(const DesignState& s, SupplyMode mode) {
  CircuitValues c;
  c.mode = mode, c.loadOhms = s.loadOhms;
  c.r1 = s.r1Std, c.r3 = s.r3Std, c.c1 = s.c1Std, c.c2 = s.c2Std;
  if (mode == SupplyMode::Dual) {
    c.r2 = s.r2Std;
  } else {
    c.r2 = s.r1Std, c.r4 = s.r4Std, c.c3 = s.c3Std;
  }
  return c;
}

CircuitValues IdealCircuit(const DesignState& s, SupplyMode mode) {
  CircuitValues c;
  c.mode = mode, c.loadOhms = s.loadOhms;
  c.r1 = s.r1Ideal, c.r2 = s.r2Ideal, c.r3 = s.r3Ideal, c.c1 = s.c1Ideal, c.c2 = s.c2Ideal;
  if (mode == SupplyMode::Single) c.r4 = s.r4Ideal, c.c3 = s.c3Ideal;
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
  if (c.mode == SupplyMode::Single) corners.push_back(corner("C3", c.r4, c.c3));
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
