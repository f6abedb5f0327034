#include "core/text/shortest_double.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace quillden {
namespace {

using U128 = unsigned __int128;

constexpr std::uint64_t kPowersOfTen[20] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull,
                                            10000000000000000000ull};

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The 8 digits of d < 10^8 as ASCII in one word, the first digit in the lowest byte: split in
// lanes (4 + 4 digits in 32 bits, 2 + 2 in 16, 1 + 1 in 8), each division by a multiplication
// and a shift that is exact for the lane's range (d / 100 = d 10486 / 2^20 below 10^4,
// d / 10 = d 103 / 2^10 below 100).
static_assert(std::endian::native == std::endian::little, "the first digit is the lowest byte");
std::uint64_t EightDigits(std::uint32_t d) {
  std::uint64_t x = (d / 10000) | (static_cast<std::uint64_t>(d % 10000) << 32);
  std::uint64_t high = ((x * 10486) >> 20) & 0x0000007F0000007Full;
  x = high | ((x - high * 100) << 16);
  high = ((x * 103) >> 10) & 0x000F000F000F000Full;
  x = high | ((x - high * 10) << 8);
  return x | 0x3030303030303030ull;
}

// Exactly n digits of d < 10^n (leading zeros written), 1 <= n <= 18, at `out`, which may be
// written 18 bytes on: d is moved to the front of 18 digits and stored in three words.
void WriteDigits(char* out, std::uint64_t d, int n) {
  d *= kPowersOfTen[18 - n];
  const auto head = static_cast<std::uint32_t>(d / 10000000000000000ull);
  const std::uint64_t rest = d % 10000000000000000ull;
  const std::uint64_t middle = EightDigits(static_cast<std::uint32_t>(rest / 100000000));
  const std::uint64_t last = EightDigits(static_cast<std::uint32_t>(rest % 100000000));
  std::memcpy(out, kPairs + 2 * head, 2);
  std::memcpy(out + 2, &middle, 8);
  std::memcpy(out + 10, &last, 8);
}

}  // namespace

char* ShortestDoubleText(char* out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0 || biased == 0x7FF) return nullptr;
  const int e2 = biased - 1075;  // |value| = m 2^e2
  if (e2 >= 0) return nullptr;   // a whole number of 2^53 or more
  const std::uint64_t m = (std::uint64_t{1} << 52) | fraction;
  // |value| lies in [2^(e2 + 52), 2^(e2 + 53)), so its first digit stands at 10^x with
  // x >= floor((e2 + 52) log10 2) = xLow (78913 / 2^18 is log10 2 from below; the shift rounds
  // towards minus infinity).
  const int xLow = ((e2 + 52) * 78913) >> 18;
  // With 17 digits or more every double has a decimal that reads back to it: from 10^xLow down
  // to 10^-j, j = 16 - xLow.
  int j = 16 - xLow;
  if (j > 21) return nullptr;  // below 1e-5: the products would leave 128 bits
  // The rounding interval, every number that reads back to the value, in quarters of the last
  // place: half a place either side, a quarter below a power of two (whose lower neighbour is
  // twice as close); its ends belong to it where the significand is even.
  const std::uint64_t mv = 4 * m, mp = mv + 2, mm = mv - (fraction != 0 || biased <= 1 ? 2 : 1);
  const bool inclusive = (m & 1) == 0;
  const int shift = 2 - e2;  // from 3 to 71: the interval is mm / 2^shift to mp / 2^shift
  const U128 power =
      j <= 19 ? U128{kPowersOfTen[j]} : U128{kPowersOfTen[19]} * kPowersOfTen[j - 19];
  const U128 mask = (U128{1} << shift) - 1;
  const U128 lo = U128{mm} * power, hi = U128{mp} * power, mid = U128{mv} * power;
  // The whole numbers at 10^-j in it: the smallest k with k 2^shift >= lo (> lo where the end is
  // not included) to the largest with k 2^shift <= hi (< hi).
  auto low = static_cast<std::uint64_t>(lo >> shift);
  auto high = static_cast<std::uint64_t>(hi >> shift);
  if ((lo & mask) != 0 || !inclusive) ++low;
  if ((hi & mask) == 0 && !inclusive) --high;
  // The value x 10^-j is q + r / 2^shift.
  std::uint64_t q = static_cast<std::uint64_t>(mid >> shift);
  const U128 r = mid & mask, half = U128{1} << (shift - 1);
  // The fewest digits: while the interval holds a multiple of 10 of them, a digit fewer will do
  // (the smallest whole number at or above L / 10 is that at or above ceil(L) / 10). Of q's
  // digits that go: the last to go, and whether all before it were 0.
  int removed = -1;
  bool zerosBelow = true;
  // q has 17 or 18 digits (its value lies from 10^16 to below 10^18).
  int n = q >= kPowersOfTen[17] ? 18 : 17;
  for (;;) {
    const std::uint64_t lowTenth = low / 10, highTenth = high / 10;
    const std::uint64_t fewerLow = lowTenth + (low != lowTenth * 10);
    if (fewerLow > highTenth) break;
    low = fewerLow, high = highTenth, --j;
    if (removed > 0) zerosBelow = false;
    const std::uint64_t qTenth = q / 10;
    removed = static_cast<int>(q - qTenth * 10);
    q = qTenth, --n;
  }
  if (j <= 0) return nullptr;  // no digit after the point: a form this writer leaves alone
  // Of those, the nearest to the value; a tie to the even one.
  std::uint64_t d = q;
  bool up;
  if (removed < 0) {
    up = r > half || (r == half && (d & 1) != 0);
  } else if (removed != 5) {
    up = removed > 5;
  } else {
    up = !zerosBelow || r != 0 || (d & 1) != 0;
  }
  d += up ? 1 : 0;
  if (d < low) d = low;
  if (d > high) d = high;
  if (d >= kPowersOfTen[n]) ++n;  // rounded up to a power of ten

  // d x 10^-j with n digits, its first at 10^x: plain or with an exponent, whichever is
  // shorter, the plain one on a tie.
  const int x = n - 1 - j;
  const int exponentDigits = (x <= -100 || x >= 100) ? 3 : 2;
  const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + exponentDigits;
  const int plainLength = x >= 0 ? n + 1 : n - x + 1;  // j > 0: always a point
  char* p = out;
  if ((bits >> 63) != 0) *p++ = '-';
  if (plainLength <= scientificLength) {
    if (x >= 0) {
      // The digits with the point after the x + 1 first.
      WriteDigits(p + 1, d, n);
      std::memmove(p, p + 1, static_cast<std::size_t>(x + 1));
      p[x + 1] = '.';
      return p + n + 1;
    }
    *p++ = '0';
    *p++ = '.';
    for (int z = 0; z < -x - 1; ++z) *p++ = '0';
    WriteDigits(p, d, n);
    return p + n;
  }
  WriteDigits(p + 1, d, n);
  p[0] = p[1];
  if (n > 1) {
    p[1] = '.';
    p += n + 1;
  } else {
    p += 1;
  }
  *p++ = 'e';
  *p++ = x < 0 ? '-' : '+';
  const int magnitude = x < 0 ? -x : x;
  if (exponentDigits == 3) *p++ = static_cast<char>('0' + magnitude / 100);
  std::memcpy(p, kPairs + 2 * (magnitude % 100), 2);
  return p + 2;
}

}  // namespace quillden
