// The writer and reader a build without floating-point charconv uses, against std::to_chars and
// std::from_chars themselves (libstdc++): the same text, the same value, the same stop.
#include "core/text/portable_float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/text/shortest_float.h"

namespace quillden {
namespace {

std::string Reference(double value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Portable(double value) {
  char text[kShortestTextMax];
  return std::string(text, PortableShortestText(text, value));
}

void ExpectWrittenAlike(double value) {
  ASSERT_EQ(Portable(value), Reference(value))
      << "bits 0x" << std::hex << std::bit_cast<std::uint64_t>(value);
}

TEST(PortableShortestText, EdgesAsToCharsWritesThem) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double value : {0.0,
                       -0.0,
                       kInf,
                       -kInf,
                       nan,
                       -nan,
                       1.0,
                       -1.0,
                       0.1,
                       0.001,
                       0.0001,
                       1e-5,
                       1e-7,
                       100.0,
                       1e16,
                       1e21,
                       1e22,
                       1e23,
                       5e-324,
                       2.2250738585072014e-308,
                       1.7976931348623157e308,
                       123456789012345680000.0,
                       12345678901234567890.0,
                       9007199254740993.0,
                       0.30000000000000004,
                       2.5,
                       1.5e300}) {
    ExpectWrittenAlike(value);
  }
  // Every power of two, where the interval that rounds to the value is narrower below, and its
  // neighbours.
  for (int e = -1074; e <= 1023; ++e) {
    const double power = std::ldexp(1.0, e);
    ExpectWrittenAlike(power);
    ExpectWrittenAlike(std::nextafter(power, 0.0));
    ExpectWrittenAlike(std::nextafter(power, kInf));
  }
  // The smallest subnormals, whose intervals hold few decimals, and the largest ones.
  for (std::uint64_t bits = 1; bits <= 2000; ++bits) {
    ExpectWrittenAlike(std::bit_cast<double>(bits));
    ExpectWrittenAlike(std::bit_cast<double>((std::uint64_t{1} << 52) - bits));
  }
  // The doubles nearest each power of ten and their neighbours: the plain and the exponent forms
  // trade places here, and whole numbers print their exact digits.
  for (int e = -325; e <= 308; ++e) {
    const double power = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
    for (double value :
         {power, std::nextafter(power, 0.0), std::nextafter(power, kInf), 3 * power, 7 * power}) {
      ExpectWrittenAlike(value);
      ExpectWrittenAlike(-value);
    }
  }
}

TEST(PortableShortestText, RandomDoublesAsToCharsWritesThem) {
  std::mt19937_64 random(23);
  // Any bit pattern: every exponent alike.
  for (int i = 0; i < 1000000; ++i) ExpectWrittenAlike(std::bit_cast<double>(random()));
  // The sizes a design's figures have, and whole numbers up to 2^70.
  std::uniform_real_distribution<double> decades(-15, 12);
  for (int i = 0; i < 300000; ++i) ExpectWrittenAlike(std::pow(10.0, decades(random)));
  for (int i = 0; i < 20000; ++i) {
    ExpectWrittenAlike(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(i % 18)));
  }
  // Floats widened to double, as single-precision fields are computed with.
  for (int i = 0; i < 50000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    ExpectWrittenAlike(static_cast<double>(std::bit_cast<float>(bits)));
  }
}

// The float writer's non-finite values under the switch.
TEST(PortableShortestText, NonFiniteFloatsAsToCharsWritesThem) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float value : {inf, -inf, nan, -nan}) {
    char reference[16], portable[16];
    char* referenceEnd = std::to_chars(reference, reference + sizeof reference, value).ptr;
    char* portableEnd = PortableNonFiniteText(portable, std::signbit(value), std::isnan(value));
    EXPECT_EQ(std::string(portable, portableEnd), std::string(reference, referenceEnd));
  }
}

void ExpectReadAlike(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  double reference = -7, portable = -7;
  const auto r = std::from_chars(first, last, reference);
  const auto p = PortableReadDecimal(first, last, portable);
  ASSERT_EQ(p.end - first, r.ptr - first) << "'" << text << "'";
  ASSERT_EQ(p.error, r.ec) << "'" << text << "'";
  ASSERT_EQ(std::bit_cast<std::uint64_t>(portable), std::bit_cast<std::uint64_t>(reference))
      << "'" << text << "'";
}

TEST(PortableReadDecimal, EdgesAsFromCharsReadsThem) {
  for (const char* text :
       {"0",
        "-0",
        "1",
        "1.",
        ".5",
        "-.5",
        ".",
        "-",
        "-.",
        "",
        "1e",
        "1e+",
        "1e-",
        "1e5",
        "1E5",
        "1e+5",
        "1e-5x",
        "0x1p3",
        "00012",
        "12abc",
        "1..2",
        "1.2.3",
        "1e5e5",
        "+1",
        "1e-400",
        "1e-310",
        "2e-324",
        "3e-324",
        "1e400",
        "-1e400",
        "0e999",
        "0.000e-999",
        "4.9406564584124654e-324",
        "2.4703282292062328e-324",
        "2.4703282292062327e-324",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "179769313486231580793728971405303"
        "41544222586654926398225087208722718547925419245386339000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000",
        "0.1000000000000000055511151231257827021181583404541015625",
        "9007199254740993",
        "9007199254740992.5000000000000000001",
        "1e0000000000000000000005"}) {
    ExpectReadAlike(text);
  }
}

TEST(PortableReadDecimal, RandomDecimalsAsFromCharsReadsThem) {
  std::mt19937 random(29);
  const char kPieces[] = "0123456789012345678901234567890123456789.eE+-x ";
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    // Mostly well-formed: digits, a point, more digits, an exponent; then a random tail.
    if (random() % 4 == 0) text += '-';
    for (unsigned n = random() % 22; n > 0; --n) text += static_cast<char>('0' + random() % 10);
    if (random() % 2 == 0) text += '.';
    for (unsigned n = random() % 22; n > 0; --n) text += static_cast<char>('0' + random() % 10);
    if (random() % 2 == 0) {
      text += random() % 2 == 0 ? 'e' : 'E';
      if (random() % 2 == 0) text += random() % 2 == 0 ? '-' : '+';
      for (unsigned n = random() % 4; n > 0; --n) text += static_cast<char>('0' + random() % 10);
    }
    for (unsigned n = random() % 3; n > 0; --n) text += kPieces[random() % (sizeof kPieces - 1)];
    ExpectReadAlike(text);
  }
}

}  // namespace
}  // namespace quillden
