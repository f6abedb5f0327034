#include "core/analysis/portable_math.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quillden {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// ln 2 in two parts: the first has its low bits zero, so k times it is exact for |k| < 2^20.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kLn10 = 2.30258509299404568402e+00;
constexpr double kLn10Lo = -2.1707562233822494e-16;  // ln 10 - kLn10
constexpr double kInvLn10 = 4.34294481903251816668e-01;
constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiLo = 1.22464679914735317723e-16;  // pi - kPi
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kHalfPiLo = 6.12323399573676588613e-17;
constexpr double kSixthPi = 5.23598775598298815659e-01;
constexpr double kSqrt3 = 1.73205080756887719318e+00;
constexpr double kTanTwelfthPi = 2.67949192431122696e-01;  // 2 - sqrt 3

// x times 2^n, exactly where the result is normal, by building the power of two's bits (done in
// steps, so that each factor is itself a normal double).
double Scale(double x, int n) {
  while (n > 1000) x *= 0x1p1000, n -= 1000;
  while (n < -1000) x *= 0x1p-1000, n += 1000;
  const auto bits = static_cast<std::uint64_t>(n + 1023) << 52;
  if (n >= -1022) return x * std::bit_cast<double>(bits);
  return x * 0x1p-1000 * std::bit_cast<double>(static_cast<std::uint64_t>(n + 1000 + 1023) << 52);
}

// Nearest whole number, ties away from zero, for |x| < 2^52.
double RoundWhole(double x) {
  const double shifted = x < 0 ? x - 0.5 : x + 0.5;
  return static_cast<double>(static_cast<std::int64_t>(shifted));
}

// e^(hi + lo) for a small correction lo.
double Exp2Part(double hi, double lo) {
  if (hi > 709.8) return kInf;
  if (hi < -745.2) return 0;
  const double k = RoundWhole(hi * kInvLn2);
  // r = hi + lo - k ln 2, in [-0.35, 0.35]
  const double r = ((hi - k * kLn2Hi) - k * kLn2Lo) + lo;
  // Taylor to degree 17: the first term left out is below 1e-22 of the sum.
  double sum = 1.0 / 355687428096000.0;  // 1/17!
  constexpr double kInverseFactorials[] = {1.0 / 20922789888000.0,
                                           1.0 / 1307674368000.0,
                                           1.0 / 87178291200.0,
                                           1.0 / 6227020800.0,
                                           1.0 / 479001600.0,
                                           1.0 / 39916800.0,
                                           1.0 / 3628800.0,
                                           1.0 / 362880.0,
                                           1.0 / 40320.0,
                                           1.0 / 5040.0,
                                           1.0 / 720.0,
                                           1.0 / 120.0,
                                           1.0 / 24.0,
                                           1.0 / 6.0,
                                           0.5,
                                           1.0};
  for (double c : kInverseFactorials) sum = sum * r + c;
  return Scale(sum * r + 1.0, static_cast<int>(k));
}

// Splits a into two halves of 26 bits (Dekker), so that their products are exact.
void Split(double a, double& hi, double& lo) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}

// a x b as an unevaluated sum p + e, exactly (Dekker's product, no fused multiply-add).
void ExactProduct(double a, double b, double& p, double& e) {
  p = a * b;
  double ah, al, bh, bl;
  Split(a, ah, al);
  Split(b, bh, bl);
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// atan(t) for 0 <= t <= 2 - sqrt 3: the series to t^41, whose first left-out term is below
// 1e-25 of the sum.
double SmallAtan(double t) {
  const double t2 = t * t;
  double sum = 1.0 / 41;
  for (int n = 39; n >= 1; n -= 2) sum = 1.0 / n - t2 * sum;
  return t * sum;
}

// atan(t) for t >= 0.
double Atan(double t) {
  if (t > 1) return kHalfPi - (Atan(1 / t) - kHalfPiLo);
  if (t <= kTanTwelfthPi) return SmallAtan(t);
  // atan t = pi/6 + atan((sqrt3 t - 1) / (sqrt3 + t)), the argument at most 2 - sqrt 3 in size.
  const double u = (kSqrt3 * t - 1) / (kSqrt3 + t);
  return u >= 0 ? kSixthPi + SmallAtan(u) : kSixthPi - SmallAtan(-u);
}

}  // namespace

double PortableExp(double x) {
  if (x != x) return x;
  return Exp2Part(x, 0);
}

double PortableExp10(double x) {
  if (x != x) return x;
  if (x > 309) return kInf;
  if (x < -324) return 0;
  // x ln 10 as an exact sum, plus x times the part of ln 10 a double does not hold.
  double p, e;
  ExactProduct(x, kLn10, p, e);
  return Exp2Part(p, e + x * kLn10Lo);
}

double PortableLog(double x) {
  if (x != x || x < 0) return kNaN;
  if (x == 0) return -kInf;
  if (x == kInf) return x;
  int exponent = 0;
  if (x < 0x1p-1022) x *= 0x1p54, exponent -= 54;  // subnormal: make it normal first
  auto bits = std::bit_cast<std::uint64_t>(x);
  exponent += static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  bits = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52);
  double m = std::bit_cast<double>(bits);  // in [1, 2)
  if (m > 1.4142135623730951) m *= 0.5, ++exponent;
  // log m = 2 atanh s, s = (m - 1) / (m + 1), |s| < 0.172: the series to s^37.
  const double f = m - 1;
  const double s = f / (2 + f);
  const double s2 = s * s;
  double sum = 1.0 / 37;
  for (int n = 35; n >= 3; n -= 2) sum = sum * s2 + 1.0 / n;
  // log m = f - f^2/2 + s (f^2/2 + 2 s^2 sum'), written so that f's own bits are kept.
  const double halfSquare = 0.5 * f * f;
  const double logM = f - (halfSquare - s * (halfSquare + 2 * s2 * sum));
  const double k = exponent;
  return k * kLn2Hi + (logM + k * kLn2Lo);
}

double PortableLog10(double x) {
  const double ln = PortableLog(x);
  if (!(ln > -kInf && ln < kInf)) return ln;
  // ln / ln 10, with the division's rounding error taken back once.
  const double q = ln * kInvLn10;
  double p, e;
  ExactProduct(q, kLn10, p, e);
  return q + ((ln - p) - e - q * kLn10Lo) / kLn10;
}

double PortableAtan2(double y, double x) {
  if (x != x || y != y) return kNaN;
  if (x == 0 && y == 0) {
    const bool negativeX = std::bit_cast<std::uint64_t>(x) >> 63;
    const double angle = negativeX ? kPi : 0.0;
    return (std::bit_cast<std::uint64_t>(y) >> 63) ? -angle : angle;
  }
  const double ax = std::fabs(x), ay = std::fabs(y);
  double angle;
  if (ax == kInf || ay == kInf) {
    if (ax == kInf && ay == kInf) {
      angle = 0.785398163397448279;
    } else {
      angle = ay == kInf ? kHalfPi : 0.0;
    }
  } else if (ay > ax) {
    angle = kHalfPi - (Atan(ax / ay) - kHalfPiLo);
  } else {
    angle = Atan(ay / ax);
  }
  if (x < 0) angle = kPi - (angle - kPiLo);
  return y < 0 || (y == 0 && (std::bit_cast<std::uint64_t>(y) >> 63)) ? -angle : angle;
}

double PortableHypot(double x, double y) {
  double ax = std::fabs(x), ay = std::fabs(y);
  if (ax == kInf || ay == kInf) return kInf;
  if (ax != ax || ay != ay) return kNaN;
  if (ay > ax) {
    const double t = ax;
    ax = ay, ay = t;
  }
  if (ax == 0) return 0;
  // Scaled by a power of two near the larger one's reciprocal, so that neither square overflows
  // or underflows; the scaling is exact.
  int exponent = static_cast<int>((std::bit_cast<std::uint64_t>(ax) >> 52) & 0x7FF) - 1023;
  if (exponent > 500 || exponent < -500) {
    ax = Scale(ax, -exponent), ay = Scale(ay, -exponent);
  } else {
    exponent = 0;
  }
  const double root = std::sqrt(ax * ax + ay * ay);  // rounded exactly, as IEEE 754 asks
  return exponent == 0 ? root : Scale(root, exponent);
}

}  // namespace quillden
