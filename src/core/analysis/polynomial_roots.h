// Real polynomials of low degree and their real roots within an interval of positive numbers,
// found by the derivative cascade: the roots of p' cut the interval into pieces on which p is
// monotone, so each piece holds at most one root, which a safeguarded Newton iteration finds.
// Nothing is sampled, so a root is found however close it lies to the next one.
#pragma once

#include <array>
#include <cstddef>

namespace quillden {

inline constexpr int kMaxPolynomialDegree = 8;

// c[0] + c[1] x + ... + c[degree] x^degree.
struct Polynomial {
  std::array<double, kMaxPolynomialDegree + 1> c{};
  int degree = -1;  // -1 for the zero polynomial

  double operator()(double x) const;
  Polynomial Derivative() const;
  // The degree lowered past every zero leading coefficient.
  void Trim();
};

// The product; the degrees must add up to at most kMaxPolynomialDegree.
Polynomial operator*(const Polynomial& a, const Polynomial& b);
// a - factor x b.
Polynomial Difference(const Polynomial& a, double factor, const Polynomial& b);

// The roots of `p` where it changes sign within (lo, hi), 0 < lo < hi, ascending, into `roots`
// (room for p.degree of them); returns how many. A root of even multiplicity, where p touches 0
// without changing sign, is found only where p is exactly 0 at it.
int RootsWithin(const Polynomial& p, double lo, double hi, double* roots);

// Bounds on the moduli of every complex root of `p` (Fujiwara): each root x, where p(0) != 0
// and p is not constant, has lower <= |x| <= upper.
struct RootBounds {
  double lower = 0, upper = 0;
};
RootBounds RootModulusBounds(const Polynomial& p);

}  // namespace quillden
