#include "core/analysis/polynomial_roots.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillden {
namespace {

// The value and the slope at x, by one Horner pass.
void ValueAndSlope(const Polynomial& p, double x, double& value, double& slope) {
  value = 0, slope = 0;
  for (int k = p.degree; k >= 0; --k) {
    slope = slope * x + value;
    value = value * x + p.c[static_cast<std::size_t>(k)];
  }
}

// The midpoint of a bracket of positive numbers, in proportion where it spans more than an
// octave, so that a bracket of many decades is halved in decades.
double Middle(double a, double b) {
  return b > 2 * a ? a * std::sqrt(b / a) : a + (b - a) / 2;
}

// The root of `p` in (a, b), where p(a) and p(b) have opposite signs and neither is 0: Newton's
// steps where they stay inside the bracket and halve it at least every other step, bisection
// otherwise.
double RootInBracket(const Polynomial& p, double a, double b, double valueAtA) {
  const bool risingAtA = valueAtA < 0;
  double x = Middle(a, b);
  double widthBefore = b - a;
  for (int i = 0; i < 200; ++i) {
    double value, slope;
    ValueAndSlope(p, x, value, slope);
    if (value == 0) return x;
    ((value < 0) == risingAtA ? a : b) = x;
    if (!(b > a) || b - a <= 4 * std::numeric_limits<double>::epsilon() * a) break;
    double next = x - value / slope;
    const bool inside = next > a && next < b;
    // Every other step must have halved the bracket.
    if (!inside || (i % 2 == 1 && b - a > widthBefore / 2)) next = Middle(a, b);
    if (i % 2 == 1) widthBefore = b - a;
    if (std::abs(next - x) <= 2 * std::numeric_limits<double>::epsilon() * x) return next;
    x = next;
  }
  return x;
}

}  // namespace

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
  // The points where p turns, then p's value at each end of every piece between them.
  double points[kMaxPolynomialDegree + 1];
  points[0] = lo;
  const int turns = RootsWithin(p.Derivative(), lo, hi, points + 1);
  points[turns + 1] = hi;
  int count = 0;
  double before = p(lo);
  for (int i = 1; i <= turns + 1; ++i) {
    const double after = p(points[i]);
    if ((before < 0 && after > 0) || (before > 0 && after < 0)) {
      roots[count++] = RootInBracket(p, points[i - 1], points[i], before);
    } else if (after == 0 && i <= turns) {
      roots[count++] = points[i];  // touches 0 where it turns
    }
    before = after;
  }
  return count;
}

RootBounds RootModulusBounds(const Polynomial& p) {
  const int n = p.degree;
  RootBounds bounds;
  if (n <= 0 || p.c[0] == 0) return bounds;
  // 2 max |c[n-k] / c[n]|^(1/k), the last term halved first; in logarithms, which neither
  // overflow nor underflow for any finite coefficients.
  const auto fujiwara = [n](auto coefficient) {
    const double top = std::log(std::abs(coefficient(n)));
    double largest = -INFINITY;
    for (int k = 1; k <= n; ++k) {
      const double c = std::abs(coefficient(n - k)) / (k == n ? 2 : 1);
      if (c != 0) largest = std::max(largest, (std::log(c) - top) / k);
    }
    return std::log(2.0) + largest;
  };
  bounds.upper = std::exp(fujiwara([&](int k) { return p.c[static_cast<std::size_t>(k)]; }));
  // The roots of x^n p(1/x) are the reciprocals of p's.
  bounds.lower = std::exp(-fujiwara([&](int k) { return p.c[static_cast<std::size_t>(n - k)]; }));
  return bounds;
}

}  // namespace quillden
