#include "core/analysis/polynomial_roots.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace quillden {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// Horner's rule for a polynomial of degree kDegree, unrolled: the value, and the slope where
// asked for.
template <int kDegree>
double Horner(const double* c, double x, double* slope) {
  double value = c[kDegree], d = 0;
  for (int k = kDegree - 1; k >= 0; --k) {
    if (slope != nullptr) d = d * x + value;
    value = value * x + c[k];
  }
  if (slope != nullptr) *slope = d;
  return value;
}

// p(x), and p'(x) where `slope` is not null, by the Horner pass of p's degree.
double Evaluate(const Polynomial& p, double x, double* slope) {
  const double* c = p.c.data();
  switch (p.degree) {
    case 0:
      if (slope != nullptr) *slope = 0;
      return c[0];
    case 1:
      return Horner<1>(c, x, slope);
    case 2:
      return Horner<2>(c, x, slope);
    case 3:
      return Horner<3>(c, x, slope);
    case 4:
      return Horner<4>(c, x, slope);
    case 5:
      return Horner<5>(c, x, slope);
    case 6:
      return Horner<6>(c, x, slope);
    case 7:
      return Horner<7>(c, x, slope);
    case 8:
      return Horner<8>(c, x, slope);
    default:
      if (slope != nullptr) *slope = 0;
      return 0;  // the zero polynomial
  }
}

// The value and the slope at x.
void ValueAndSlope(const Polynomial& p, double x, double& value, double& slope) {
  value = Evaluate(p, x, &slope);
}

// A point between two positive numbers a < b spaced more than an octave apart, in proportion:
// the mean of their bit patterns, whose exponents are their logarithms.
double ProportionalMiddle(double a, double b) {
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) >> 1) +
                               (std::bit_cast<std::uint64_t>(b) >> 1));
}

// The root of `p` in (a, b), 0 < a < b, where p(a) and p(b) (given) have opposite signs: first
// the bracket is halved in proportion on the sign alone while it spans more than an octave
// (Newton's steps from far off creep, a fraction of a decade a step); then, from where the chord
// crosses, Newton's steps where they stay inside the bracket and shrink it fast enough,
// bisection otherwise (as rtsafe in Numerical Recipes).
double RootInBracket(const Polynomial& p, double a, double b, double valueAtA, double valueAtB) {
  const bool risingAtA = valueAtA < 0;
  // p(low) and p(high) have the signs of p(a) and p(b).
  double low = a, high = b, valueAtLow = valueAtA, valueAtHigh = valueAtB;
  while (high > 2 * low) {
    const double middle = ProportionalMiddle(low, high);
    const double value = p(middle);
    if ((value < 0) == risingAtA) {
      low = middle, valueAtLow = value;
    } else {
      high = middle, valueAtHigh = value;
    }
  }
  // Where the chord crosses 0: closer than the middle once the bracket is narrow.
  double x = low + (high - low) * (valueAtLow / (valueAtLow - valueAtHigh));
  if (!(x > low && x < high)) x = low + (high - low) / 2;
  double step = high - low, stepBefore = step;
  double value, slope;
  ValueAndSlope(p, x, value, slope);
  // Kept so that p(below) < 0 < p(above).
  double below = risingAtA ? low : high, above = risingAtA ? high : low;
  for (int i = 0; i < 100 && value != 0; ++i) {
    (value < 0 ? below : above) = x;
    // Bisect where Newton's step would leave the bracket or has not halved the step before.
    if (((x - above) * slope - value) * ((x - below) * slope - value) > 0 ||
        std::abs(2 * value) > std::abs(stepBefore * slope)) {
      stepBefore = step;
      step = (above - below) / 2;
      x = below + step;
    } else {
      stepBefore = step;
      step = value / slope;
      x -= step;
    }
    if (std::abs(step) <= 2 * kEpsilon * x) break;
    ValueAndSlope(p, x, value, slope);
  }
  return x;
}

// The roots of a quadratic (c2 != 0) within (lo, hi), ascending, by the form that loses nothing
// to cancellation: q = -(c1 + sign(c1) sqrt(c1^2 - 4 c2 c0)) / 2, roots q / c2 and c0 / q. A
// double root counts once.
int QuadraticRootsWithin(const Polynomial& p, double lo, double hi, double* roots) {
  const double c0 = p.c[0], c1 = p.c[1], c2 = p.c[2];
  const double discriminant = c1 * c1 - 4 * c2 * c0;
  if (discriminant < 0) return 0;
  const double q = -(c1 + std::copysign(std::sqrt(discriminant), c1)) / 2;
  double found[2];
  int count = 0;
  if (q != 0) {
    found[count++] = q / c2;
    if (discriminant > 0) found[count++] = c0 / q;
  } else if (c0 == 0) {
    found[count++] = 0;  // c1 = c0 = 0: a double root at 0
  }
  if (count == 2 && found[1] < found[0]) std::swap(found[0], found[1]);
  int inside = 0;
  for (int i = 0; i < count; ++i) {
    if (found[i] > lo && found[i] < hi) roots[inside++] = found[i];
  }
  return inside;
}

// ilogb(x) for x != 0: e with 2^e <= |x| < 2^(e+1), read from the bits where x is normal.
int BinaryExponent(double x) {
  const auto biased = static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7FF);
  return biased != 0 ? biased - 1023 : std::ilogb(x);
}

}  // namespace

double Polynomial::operator()(double x) const {
  return Evaluate(*this, x, nullptr);
}

Polynomial Polynomial::Derivative() const {
  Polynomial d;
  for (int k = 1; k <= degree; ++k) {
    d.c[static_cast<std::size_t>(k - 1)] = k * c[static_cast<std::size_t>(k)];
  }
  d.degree = degree - 1;
  d.Trim();
  return d;
}

void Polynomial::Trim() {
  while (degree >= 0 && c[static_cast<std::size_t>(degree)] == 0) --degree;
}

Polynomial operator*(const Polynomial& a, const Polynomial& b) {
  Polynomial product;
  if (a.degree < 0 || b.degree < 0 || a.degree + b.degree > kMaxPolynomialDegree) return product;
  for (int i = 0; i <= a.degree; ++i) {
    for (int j = 0; j <= b.degree; ++j) {
      product.c[static_cast<std::size_t>(i + j)] +=
          a.c[static_cast<std::size_t>(i)] * b.c[static_cast<std::size_t>(j)];
    }
  }
  product.degree = a.degree + b.degree;
  product.Trim();
  return product;
}

Polynomial Difference(const Polynomial& a, double factor, const Polynomial& b) {
  Polynomial d;
  d.degree = std::max(a.degree, b.degree);
  for (int k = 0; k <= d.degree; ++k) {
    const auto i = static_cast<std::size_t>(k);
    d.c[i] = (k <= a.degree ? a.c[i] : 0) - factor * (k <= b.degree ? b.c[i] : 0);
  }
  d.Trim();
  return d;
}

int RootsWithin(const Polynomial& p, double lo, double hi, double* roots) {
  if (p.degree <= 0 || !(lo < hi)) return 0;
  if (p.degree == 1) {
    const double root = -p.c[0] / p.c[1];
    if (!(root > lo && root < hi)) return 0;
    roots[0] = root;
    return 1;
  }
  if (p.degree == 2) return QuadraticRootsWithin(p, lo, hi, roots);
  // Between the roots of p'' p is convex or concave throughout, and p' monotone. So a piece
  // whose ends have opposite signs holds one root of p; one whose ends have the same sign holds
  // none where p bends away from 0 there, and otherwise none or two, on either side of its
  // extreme (the root of p' in the piece).
  const Polynomial slope = p.Derivative();
  const Polynomial bend = slope.Derivative();
  double points[kMaxPolynomialDegree + 1];
  points[0] = lo;
  const int inflections = RootsWithin(bend, lo, hi, points + 1);
  points[inflections + 1] = hi;
  int count = 0;
  double a = lo, valueAtA = p(lo);
  for (int i = 1; i <= inflections + 1; ++i) {
    const double b = points[i], valueAtB = p(b);
    if ((valueAtA < 0) != (valueAtB < 0)) {
      if (valueAtA != 0) roots[count++] = RootInBracket(p, a, b, valueAtA, valueAtB);
    } else if (valueAtA != 0 && (bend(a + (b - a) / 2) > 0) == (valueAtA > 0)) {
      // Bending towards 0 (concave below it, convex above): its extreme decides.
      const double slopeAtA = slope(a), slopeAtB = slope(b);
      if ((slopeAtA < 0) != (slopeAtB < 0) && slopeAtA != 0 && slopeAtB != 0) {
        const double extreme = RootInBracket(slope, a, b, slopeAtA, slopeAtB);
        const double valueAtExtreme = p(extreme);
        if (valueAtExtreme == 0) {
          roots[count++] = extreme;  // touches 0 there
        } else if ((valueAtExtreme < 0) != (valueAtA < 0)) {
          roots[count++] = RootInBracket(p, a, extreme, valueAtA, valueAtExtreme);
          roots[count++] = RootInBracket(p, extreme, b, valueAtExtreme, valueAtB);
        }
      }
    }
    // A root exactly where a piece ends (not at lo or hi).
    if (valueAtB == 0 && i <= inflections) roots[count++] = b;
    a = b, valueAtA = valueAtB;
  }
  return count;
}

RootBounds RootModulusBounds(const Polynomial& p) {
  const int n = p.degree;
  RootBounds bounds;
  if (n <= 0 || p.c[0] == 0) return bounds;
  // Fujiwara's 2 max |c[n-k] / c[n]|^(1/k), on the powers of two that bound each coefficient:
  // no logarithm, no overflow or underflow, and a bound no tighter than a factor of 4 or so.
  const auto fujiwara = [n](auto coefficient) {
    const int top = BinaryExponent(coefficient(n));  // |c[n]| >= 2^top
    int largest = std::numeric_limits<int>::min();
    for (int k = 1; k <= n; ++k) {
      const double c = coefficient(n - k);
      if (c == 0) continue;
      // |c / c[n]| < 2^(ilogb(c) + 1 - top), so its k-th root is below 2^ceil((that) / k).
      const int power = BinaryExponent(c) + 1 - top;
      largest = std::max(largest, power >= 0 ? (power + k - 1) / k : -(-power / k));
    }
    return largest == std::numeric_limits<int>::min() ? 0 : largest + 1;
  };
  bounds.upper = std::ldexp(1.0, fujiwara([&](int k) { return p.c[static_cast<std::size_t>(k)]; }));
  // The roots of x^n p(1/x) are the reciprocals of p's.
  bounds.lower =
      std::ldexp(1.0, -fujiwara([&](int k) { return p.c[static_cast<std::size_t>(n - k)]; }));
  return bounds;
}

}  // namespace quillden
