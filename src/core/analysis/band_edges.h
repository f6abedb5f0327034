// The -3 dB edges found exactly: the squared magnitude of the response is a ratio of polynomials
// in the square of the angular frequency, so the frequencies where it equals half the square of
// the mid-band gain are the positive real roots of one polynomial.
#pragma once

#include "core/analysis/circuit.h"
#include "core/analysis/polynomial_roots.h"

namespace quillden {

// |Response(f)|^2 = numerator(x) / denominator(x) with x = (2 pi f)^2.
struct SquaredMagnitude {
  Polynomial numerator, denominator;
  double operator()(double x) const { return numerator(x) / denominator(x); }
};
SquaredMagnitude SquaredMagnitudeOf(const CircuitValues& c, const OpAmpModel& opAmp);

// The intervals of x > 0 where m(x) stands above `level`, ascending, into `intervals` (room for
// kMaxPolynomialDegree); returns how many. None unless numerator - level x denominator is
// negative at 0, as every response's is.
struct Interval {
  double lo = 0, hi = 0;
};
int IntervalsAbove(const SquaredMagnitude& m, double level, Interval* intervals);
// Which of them holds the highest value of m.
int HighestInterval(const SquaredMagnitude& m, const Interval* intervals, int count);

}  // namespace quillden
