#include "core/analysis/band_edges.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillden {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

bool Finite(const Polynomial& p) {
  for (int k = 0; k <= p.degree; ++k) {
    if (!std::isfinite(p.c[static_cast<std::size_t>(k)])) return false;
  }
  return p.degree >= 0;
}

// c0 + c1 x + c2 x^2 times (1 + a x)(1 + b x) = 1 + (a + b) x + a b x^2.
Polynomial TimesHighPassDenominators(double c0, double c1, double c2, double a, double b) {
  const double s = a + b, q = a * b;
  Polynomial p;
  p.c[0] = c0;
  p.c[1] = c1 + s * c0;
  p.c[2] = c2 + s * c1 + q * c0;
  p.c[3] = s * c2 + q * c1;
  p.c[4] = q * c2;
  p.degree = 4;
  p.Trim();
  return p;
}

}  // namespace

SquaredMagnitude SquaredMagnitudeOf(const CircuitValues& c, const OpAmpModel& opAmp) {
  // The closed loop A / (1 + A beta) with A = A0 / (1 + s / wp), its numerator and denominator
  // divided by A0: since A0 wp = wg, the gain-bandwidth in radians, it is
  // 1 / ((1 + s / wp) / A0 + beta) with (1 + s / wp) / A0 = 1 / A0 + s / wg. No coefficient
  // then grows with A0.
  const double wg = kTwoPi * opAmp.gbwHz;
  const double inverseA0 = 1 / opAmp.a0;
  // Each high-pass section of time constant tau: |s tau / (1 + s tau)|^2 = x tau^2 / (1 +
  // x tau^2); both together put a b x^2 over (1 + a x)(1 + b x).
  const double t1 = c.InputOhms() * c.c1, t2 = c.loadOhms * c.c2;
  const double a = t1 * t1, b = t2 * t2;
  SquaredMagnitude m;
  m.numerator.c[2] = a * b, m.numerator.degree = 2;
  switch (c.mode) {
    case SupplyMode::Dual: {
      // beta = Rg / (Rf + Rg): 1 / (k + s / wg), k = 1 / A0 + beta.
      const double k = inverseA0 + c.GroundLegOhms() / (c.FeedbackOhms() + c.GroundLegOhms());
      m.denominator = TimesHighPassDenominators(k * k, 1 / (wg * wg), 0, a, b);
      break;
    }
    case SupplyMode::Single: {
      // The ground leg R4 + 1 / (s C3): beta = (1 + s t4) / (1 + s tf), t4 = R4 C3 and
      // tf = (R3 + R4) C3, so the closed loop is (1 + s tf) / Q with
      // Q = (1 + s tf)(1 / A0 + s / wg) + 1 + s t4
      //   = (1 + 1 / A0) + s (tf / A0 + 1 / wg + t4) + s^2 tf / wg.
      // |Q(jw)|^2 = (q0 - x tf / wg)^2 + x m^2 with q0 = 1 + 1 / A0, m the s coefficient.
      const double t4 = c.GroundLegOhms() * c.c3;
      const double tf = (c.FeedbackOhms() + c.GroundLegOhms()) * c.c3;
      const double q0 = 1 + inverseA0;
      const double s1 = tf * inverseA0 + 1 / wg + t4;
      const double s2 = tf / wg;
      m.numerator.c[3] = a * b * (tf * tf), m.numerator.degree = 3;
      m.denominator = TimesHighPassDenominators(q0 * q0, s1 * s1 - 2 * q0 * s2, s2 * s2, a, b);
      break;
    }
  }
  m.numerator.Trim();
  return m;
}

int IntervalsAbove(const SquaredMagnitude& m, double level, Interval* intervals) {
  // Above the level where numerator - level x denominator is positive. For a response it is
  // negative at 0 (the numerator holds the high-passes' x^2) and far above (the denominator's
  // degree is the higher).
  const Polynomial p = Difference(m.numerator, level, m.denominator);
  if (!Finite(p) || !Finite(m.denominator) || p.degree < 1 || !(p.c[0] < 0)) return 0;
  // By Descartes' rule, with no positive coefficient (p(0) is negative) there is no positive root.
  bool anyPositive = false;
  for (int k = 1; k <= p.degree; ++k) {
    anyPositive = anyPositive || p.c[static_cast<std::size_t>(k)] > 0;
  }
  if (!anyPositive) return 0;
  const RootBounds bounds = RootModulusBounds(p);
  double roots[kMaxPolynomialDegree];
  // The bounds widened a little, so that a root on one of them is inside.
  const int count = RootsWithin(p, bounds.lower / 2, bounds.upper * 2, roots);
  // The pieces between the roots that stand above, joined where a root only touches the level.
  int found = 0;
  for (int i = 0; i + 1 < count; ++i) {
    if (!(p(roots[i] * std::sqrt(roots[i + 1] / roots[i])) > 0)) continue;
    if (found > 0 && intervals[found - 1].hi == roots[i]) {
      intervals[found - 1].hi = roots[i + 1];
    } else {
      intervals[found++] = Interval{roots[i], roots[i + 1]};
    }
  }
  return found;
}

int HighestInterval(const SquaredMagnitude& m, const Interval* intervals, int count) {
  if (count <= 1) return 0;
  // Within an interval the magnitude turns only where N' D - N D' is 0: its largest value at
  // those points (or in the middle, where it does not turn) is the interval's peak.
  const Polynomial slope = Difference(m.numerator.Derivative() * m.denominator, 1,
                                      m.numerator * m.denominator.Derivative());
  int best = 0;
  double bestPeak = -INFINITY;
  for (int b = 0; b < count; ++b) {
    const Interval& in = intervals[b];
    double turns[kMaxPolynomialDegree];
    const int n = RootsWithin(slope, in.lo, in.hi, turns);
    double peak = m(in.lo * std::sqrt(in.hi / in.lo));
    for (int i = 0; i < n; ++i) peak = std::max(peak, m(turns[i]));
    if (peak > bestPeak) bestPeak = peak, best = b;
  }
  return best;
}

BandEdges MinusThreeDbEdges(const CircuitValues& c, const OpAmpModel& opAmp) {
  const SquaredMagnitude m = SquaredMagnitudeOf(c, opAmp);
  const double gain = MidbandGain(c, opAmp);
  Interval intervals[kMaxPolynomialDegree];
  const int count = IntervalsAbove(m, gain * gain / 2, intervals);
  BandEdges edges;
  if (count == 0) return edges;
  const Interval& band = intervals[HighestInterval(m, intervals, count)];
  edges.lowerHz = std::sqrt(band.lo) / kTwoPi, edges.upperHz = std::sqrt(band.hi) / kTwoPi;
  return edges;
}

}  // namespace quillden
