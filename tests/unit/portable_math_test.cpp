// The portable functions against the C library's: within a few units in the last place over
// random arguments of every size, and the special values.
#include "core/analysis/portable_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>

namespace quillden {
namespace {

// How many doubles lie between a and b.
std::uint64_t UlpsApart(double a, double b) {
  if (a == b) return 0;
  const auto order = [](double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t d = order(a) - order(b);
  return static_cast<std::uint64_t>(d < 0 ? -d : d);
}

constexpr std::uint64_t kMostUlps = 4;

TEST(PortableMath, ElementaryFunctionsWithinAFewUlps) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 200000; ++i) {
    const double positive = std::exp(unit(random) * 1400 - 700);  // 1e-304 to 1e304
    ASSERT_LE(UlpsApart(PortableLog(positive), std::log(positive)), kMostUlps) << positive;
    ASSERT_LE(UlpsApart(PortableLog10(positive), std::log10(positive)), kMostUlps) << positive;
    const double exponent = unit(random) * 1400 - 700;
    ASSERT_LE(UlpsApart(PortableExp(exponent), std::exp(exponent)), kMostUlps) << exponent;
    const double decimal = unit(random) * 600 - 300;
    ASSERT_LE(UlpsApart(PortableExp10(decimal), std::pow(10.0, decimal)), kMostUlps) << decimal;
    const double x = (unit(random) - 0.5) * std::exp(unit(random) * 80 - 40);
    const double y = (unit(random) - 0.5) * std::exp(unit(random) * 80 - 40);
    ASSERT_LE(UlpsApart(PortableAtan2(y, x), std::atan2(y, x)), kMostUlps) << y << " " << x;
    ASSERT_LE(UlpsApart(PortableHypot(x, y), std::hypot(x, y)), kMostUlps) << x << " " << y;
  }
  // Near 1, where the logarithm's relative error matters most, and whole powers of ten.
  for (int i = -1000; i <= 1000; ++i) {
    const double near1 = 1 + i * 1e-9;
    EXPECT_LE(UlpsApart(PortableLog(near1), std::log(near1)), kMostUlps) << near1;
  }
  for (int p = -300; p <= 300; ++p) {
    EXPECT_LE(UlpsApart(PortableExp10(p), std::pow(10.0, p)), kMostUlps) << p;
    EXPECT_LE(UlpsApart(PortableLog10(std::pow(10.0, p)), p), kMostUlps) << p;
  }
}

TEST(PortableMath, SpecialValues) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(PortableLog(0), -kInf);
  EXPECT_TRUE(std::isnan(PortableLog(-1)));
  EXPECT_EQ(PortableLog(1), 0);
  EXPECT_EQ(PortableLog10(kInf), kInf);
  EXPECT_EQ(PortableExp(0), 1);
  EXPECT_EQ(PortableExp(1000), kInf);
  EXPECT_EQ(PortableExp(-1000), 0);
  EXPECT_EQ(PortableExp10(0), 1);
  EXPECT_EQ(PortableExp10(1), 10);
  EXPECT_EQ(PortableExp10(2), 100);
  // atan2's quadrants, axes and signed zeros as the C library gives them.
  for (double y : {0.0, -0.0, 1.0, -1.0, 3.0, -kInf, kInf}) {
    for (double x : {0.0, -0.0, 1.0, -1.0, 0.5, -kInf, kInf}) {
      EXPECT_LE(UlpsApart(PortableAtan2(y, x), std::atan2(y, x)), 1u) << y << " " << x;
      EXPECT_EQ(std::signbit(PortableAtan2(y, x)), std::signbit(std::atan2(y, x))) << y << x;
    }
  }
  EXPECT_EQ(PortableHypot(3, 4), 5);
  EXPECT_EQ(PortableHypot(1e300, 1e300), std::hypot(1e300, 1e300));
  EXPECT_EQ(PortableHypot(3e-320, 4e-320), std::hypot(3e-320, 4e-320));
}

// The quotient against the standard library's, and exact where the true quotient is.
TEST(PortableMath, PhasorQuotient) {
  std::mt19937_64 random(9);
  std::uniform_real_distribution<double> any(-1e6, 1e6);
  for (int i = 0; i < 100000; ++i) {
    const Phasor a{any(random), any(random)}, b{any(random), any(random)};
    const Phasor q = a / b;
    const std::complex<double> expected =
        std::complex<double>(a.re, a.im) / std::complex<double>(b.re, b.im);
    ASSERT_NEAR(q.re, expected.real(), 1e-14 * std::abs(expected)) << i;
    ASSERT_NEAR(q.im, expected.imag(), 1e-14 * std::abs(expected)) << i;
  }
  const Phasor q = Phasor{1, 2} / Phasor{0, 1};
  EXPECT_EQ(q.re, 2);
  EXPECT_EQ(q.im, -1);
  EXPECT_EQ(Magnitude(Phasor{0, -2}), 2);
  EXPECT_EQ(Angle(Phasor{-1, 0}), std::atan2(0.0, -1.0));
}

}  // namespace
}  // namespace quillden
