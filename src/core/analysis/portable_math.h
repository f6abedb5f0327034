// The few elementary functions the analysis needs, computed from the four basic operations and
// the square root only, which IEEE 754 rounds exactly. The C library's log10, pow, atan2 and
// hypot, and the standard library's complex division, differ in their last bits from one
// implementation to the next (glibc and libstdc++ against the musl and libc++ a WebAssembly
// build links), so the figures of a design would too. These give the same bits everywhere,
// within a few units in the last place of the true values.
#pragma once

#include <cmath>

namespace quillden {

// e^x, 10^x, the natural and decimal logarithms (x > 0; 0 gives -infinity, below 0 NaN).
double PortableExp(double x);
double PortableExp10(double x);
double PortableLog(double x);
double PortableLog10(double x);
// The angle of (x, y) in radians, in [-pi, pi], as atan2(y, x).
double PortableAtan2(double y, double x);
// sqrt(x^2 + y^2) without overflow or underflow of the squares.
double PortableHypot(double x, double y);

// A complex number whose arithmetic is the same on every machine: products as written, the
// quotient by Smith's method.
struct Phasor {
  double re = 0, im = 0;

  constexpr Phasor() = default;
  constexpr Phasor(double real) : re(real) {}  // NOLINT: a real is a phasor
  constexpr Phasor(double real, double imaginary) : re(real), im(imaginary) {}

  friend constexpr Phasor operator+(Phasor a, Phasor b) { return {a.re + b.re, a.im + b.im}; }
  friend constexpr Phasor operator-(Phasor a, Phasor b) { return {a.re - b.re, a.im - b.im}; }
  friend constexpr Phasor operator*(Phasor a, Phasor b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
  }
  // Inline: the analysis divides phasors in every section at every frequency.
  friend Phasor operator/(Phasor a, Phasor b) {
    if (std::fabs(b.re) >= std::fabs(b.im)) {
      const double r = b.im / b.re;
      const double den = b.re + b.im * r;
      return {(a.re + a.im * r) / den, (a.im - a.re * r) / den};
    }
    const double r = b.re / b.im;
    const double den = b.re * r + b.im;
    return {(a.re * r + a.im) / den, (a.im * r - a.re) / den};
  }
};

inline double Magnitude(Phasor z) {
  return PortableHypot(z.re, z.im);
}
inline double Angle(Phasor z) {
  return PortableAtan2(z.im, z.re);
}

}  // namespace quillden
