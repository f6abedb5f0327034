#include "core/text/portable_float_text.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/text/decimal_exponents.h"

namespace quillden {
namespace {

char* Copy(char* out, const char* text) {
  const std::size_t size = std::strlen(text);
  std::memcpy(out, text, size);
  return out + size;
}

// The shortest decimal of a double, by Giulietti's Schubfach method, as the float writer finds a
// float's (shortest_float.cpp), with 126-bit scaled powers of ten: the value and the ends of the
// interval of reals that round to it are scaled by a power of ten so that the interval is at
// least 1 and less than 10 wide; the shortest decimal in it is then one of two multiples of ten,
// or else one of the two integers around the value. The unit tests compare the result with
// std::to_chars.

constexpr int kMinExponent = -1074;  // of the least significant bit of a subnormal
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;

using decimal_exponents::FloorLog10Pow2;
using decimal_exponents::FloorLog10ThreeQuartersPow2;
using decimal_exponents::FloorLog2Pow10;

constexpr int kMinK = FloorLog10Pow2(kMinExponent);  // -324
constexpr int kMaxK = FloorLog10Pow2(2046 - 1075);   // 292

// An unsigned integer of 1,280 bits, enough for 10^324 and for 2^kBigShift below.
struct Big {
  std::array<std::uint32_t, 40> limbs{};  // least significant first

  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
  }
  void Divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs.size(); i-- > 0;) {
      const std::uint64_t part = (remainder << 32) | limbs[i];
      limbs[i] = static_cast<std::uint32_t>(part / divisor);
      remainder = part % divisor;
    }
  }
  // floor(value 2^-shift) (shift may be negative), known to be below 2^128.
  unsigned __int128 Shifted(int shift) const {
    unsigned __int128 result = 0;
    for (int bit = 0; bit < 128; ++bit) {
      const int from = bit + shift;
      if (from >= 0 && from < 1280 &&
          ((limbs[static_cast<std::size_t>(from / 32)] >> (from % 32)) & 1) != 0) {
        result |= static_cast<unsigned __int128>(1) << bit;
      }
    }
    return result;
  }
};

// For every k, g = floor(10^-k 2^(125 - floor(-k log2(10)))) + 1, between 2^125 and 2^126, a
// little above the true scaled power: its high 63 bits and its low 63 bits. Computed once, exactly:
// 10^x by products for x >= 0; for x < 0, floor(2^kBigShift / 10^-x) by successive quotients
// (a quotient of a quotient is the quotient by the product), then shifted.
constexpr int kBigShift = 1100;
struct ScaledPower {
  std::uint64_t high, low;
};
const std::array<ScaledPower, kMaxK - kMinK + 1>& ScaledPowersOfTen() {
  static const auto table = [] {
    std::array<ScaledPower, kMaxK - kMinK + 1> powers{};
    const auto store = [&powers](int k, unsigned __int128 floor) {
      const unsigned __int128 g = floor + 1;
      powers[static_cast<std::size_t>(k - kMinK)] = {
          static_cast<std::uint64_t>(g >> 63),
          static_cast<std::uint64_t>(g) & ((std::uint64_t{1} << 63) - 1)};
    };
    Big power;  // 10^x, x = -k from 0 up
    power.limbs[0] = 1;
    for (int k = 0; k >= kMinK; --k) {
      store(k, power.Shifted(FloorLog2Pow10(-k) - 125));
      power.Multiply(10);
    }
    Big quotient;  // floor(2^kBigShift / 10^m), m = k from 1 up
    quotient.limbs[kBigShift / 32] = std::uint32_t{1} << (kBigShift % 32);
    for (int k = 1; k <= kMaxK; ++k) {
      quotient.Divide(10);
      store(k, quotient.Shifted(kBigShift + FloorLog2Pow10(-k) - 125));
    }
    return powers;
  }();
  return table;
}

std::uint64_t High64(std::uint64_t a, std::uint64_t b) {
  return static_cast<std::uint64_t>((static_cast<unsigned __int128>(a) * b) >> 64);
}

// (g cp) / 2^128, its lowest bit set where anything was dropped (g = high 2^63 + low).
std::uint64_t RoundToOdd(const ScaledPower& g, std::uint64_t cp) {
  const std::uint64_t x1 = High64(g.low, cp);
  const std::uint64_t y0 = g.high * cp;
  const std::uint64_t y1 = High64(g.high, cp);
  const std::uint64_t z = (y0 >> 1) + x1;
  const std::uint64_t vbp = y1 + (z >> 63);
  constexpr std::uint64_t kLow63 = (std::uint64_t{1} << 63) - 1;
  return vbp | (((z & kLow63) + kLow63) >> 63);
}

struct Decimal {
  std::uint64_t digits;  // perhaps with trailing zeros
  int exponent;          // of ten, for the last digit
};

// The shortest decimal in the rounding interval of c 2^q, the nearest to it where several are.
Decimal ShortestDecimal(std::uint64_t c, int q) {
  const std::uint64_t odd = c & 1;  // an odd significand's interval leaves out its ends
  const std::uint64_t cb = c << 2;
  const std::uint64_t cbr = cb + 2;
  std::uint64_t cbl;
  int k;
  if (c != kHiddenBit || q == kMinExponent) {
    cbl = cb - 2;
    k = FloorLog10Pow2(q);
  } else {
    // At a power of two the interval below is half as wide.
    cbl = cb - 1;
    k = FloorLog10ThreeQuartersPow2(q);
  }
  const int h = q + FloorLog2Pow10(-k) + 2;
  const ScaledPower& g = ScaledPowersOfTen()[static_cast<std::size_t>(k - kMinK)];
  const std::uint64_t vb = RoundToOdd(g, cb << h);
  const std::uint64_t vbl = RoundToOdd(g, cbl << h);
  const std::uint64_t vbr = RoundToOdd(g, cbr << h);
  const std::uint64_t s = vb >> 2;
  if (s >= 10) {
    // One digit fewer, where exactly one of the two multiples of ten is in the interval.
    const std::uint64_t sp10 = 10 * (s / 10);
    const std::uint64_t tp10 = sp10 + 10;
    const bool lowerIn = vbl + odd <= sp10 << 2;
    const bool upperIn = (tp10 << 2) + odd <= vbr;
    if (lowerIn != upperIn) return {lowerIn ? sp10 : tp10, k};
  }
  const std::uint64_t t = s + 1;
  const bool lowerIn = vbl + odd <= s << 2;
  const bool upperIn = (t << 2) + odd <= vbr;
  if (lowerIn != upperIn) return {lowerIn ? s : t, k};
  // Both: the nearer, the even one on a tie.
  const auto distance = static_cast<std::int64_t>(vb - ((s + t) << 1));
  return {distance < 0 || (distance == 0 && (s & 1) == 0) ? s : t, k};
}

// The shortest decimal of a positive finite double.
Decimal Shortest(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t fraction = bits & (kHiddenBit - 1);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return ShortestDecimal(fraction, kMinExponent);  // subnormal
  const std::uint64_t c = kHiddenBit | fraction;
  const int q = biased - 1075;
  // A whole number below 2^53 is its own shortest decimal.
  if (q < 0 && q > -53 && ((c >> -q) << -q) == c) return {c >> -q, 0};
  return ShortestDecimal(c, q);
}

int ExponentWidth(int exponent) {
  return std::abs(exponent) >= 100 ? 3 : 2;
}

// Writes the `count` digits of n, leading zeros included.
char* WriteDigits(char* out, std::uint64_t n, int count) {
  for (int i = count; i-- > 0;) {
    out[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return out + count;
}

int DigitCount(unsigned __int128 n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

}  // namespace

char* PortableNonFiniteText(char* out, bool negative, bool nan) {
  if (negative) *out++ = '-';
  return Copy(out, nan ? "nan" : "inf");
}

char* PortableShortestText(char* out, double value) {
  if (!std::isfinite(value)) {
    return PortableNonFiniteText(out, std::signbit(value), std::isnan(value));
  }
  if (std::signbit(value)) {
    *out++ = '-';
    value = -value;
  }
  if (value == 0) {
    *out++ = '0';
    return out;
  }
  Decimal d = Shortest(value);
  while (d.digits % 10 == 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  char digits[20];
  const int count = static_cast<int>(WriteDigits(digits, d.digits, DigitCount(d.digits)) - digits);
  const int exponent = d.exponent + count - 1;  // of the first digit
  const int scientificSize = count + (count > 1 ? 1 : 0) + 2 + ExponentWidth(exponent);
  int plainSize;
  if (exponent < 0) {
    plainSize = 2 + (-exponent - 1) + count;  // 0.000ddd
  } else if (count <= exponent + 1) {
    plainSize = exponent + 1;  // a whole number
  } else {
    plainSize = count + 1;  // ddd.ddd
  }
  if (scientificSize < plainSize) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      out = static_cast<char*>(std::memcpy(out, digits + 1, count - 1)) + count - 1;
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    return WriteDigits(out, static_cast<std::uint64_t>(std::abs(exponent)),
                       ExponentWidth(exponent));
  }
  if (exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < -exponent - 1; ++i) *out++ = '0';
    return static_cast<char*>(std::memcpy(out, digits, count)) + count;
  }
  if (count <= exponent + 1) {
    // A whole number: its exact digits, as printf writes them. The plain form is the shorter
    // only below 10^22, where c 2^q fits in 128 bits.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int q = static_cast<int>(bits >> 52) - 1075;
    const std::uint64_t c = kHiddenBit | (bits & (kHiddenBit - 1));
    const unsigned __int128 whole =
        q >= 0 ? static_cast<unsigned __int128>(c) << q : static_cast<unsigned __int128>(c >> -q);
    const int size = DigitCount(whole);
    unsigned __int128 rest = whole;
    for (int i = size; i-- > 0;) {
      out[i] = static_cast<char>('0' + static_cast<int>(rest % 10));
      rest /= 10;
    }
    return out + size;
  }
  for (int i = 0; i < count; ++i) {
    *out++ = digits[i];
    if (i == exponent) *out++ = '.';
  }
  return out;
}

PortableReadResult PortableReadDecimal(const char* first, const char* last, double& value) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = first;
  if (p != last && *p == '-') ++p;
  bool digits = false, nonZero = false;
  for (; p != last && isDigit(*p); ++p) digits = true, nonZero |= *p != '0';
  if (p != last && *p == '.') {
    const char* const point = p++;
    bool fraction = false;
    for (; p != last && isDigit(*p); ++p) fraction = true, nonZero |= *p != '0';
    if (!digits && !fraction) p = point;
    digits |= fraction;
  }
  if (!digits) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && isDigit(*q)) {
      while (q != last && isDigit(*q)) ++q;
      p = q;
    }
  }
  const std::string text(first, p);
  const double read = std::strtod(text.c_str(), nullptr);
  if (std::isinf(read) || (read == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  value = read;
  return {p, std::errc()};
}

}  // namespace quillden
