// Engineering figures with the prefix that fits, and the ASCII spelling of the report's signs.
#include "core/text/unit_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "core/text/ascii_text.h"

namespace quillden {
namespace {

struct UnitCase {
  double value;
  const char* unit;
  const char* text;
};

TEST(UnitText, EngineeringPrefixThatFits) {
  const UnitCase cases[] = {
      {1e11, "Ω", "100 GΩ"},  // not "1e+05 MΩ"
      {1e5, "Ω", "100 kΩ"},
      {150000, "Ω", "150 kΩ"},
      {22600, "Ω", "22.6 kΩ"},
      {999, "Ω", "999 Ω"},
      {1000, "Ω", "1 kΩ"},
      {999.96, "Ω", "1 kΩ"},    // rounds up to the next prefix, not "1000 Ω"
      {999960, "Hz", "1 MHz"},  // likewise
      {0.99996, "Hz", "1 Hz"},  // not "1000 mHz"
      {0.5, "Hz", "500 mHz"},
      {58.95, "Hz", "58.95 Hz"},
      {99260, "Hz", "99.26 kHz"},
      {3.5e6, "Hz", "3.5 MHz"},
      {1.2e-6, "F", "1.2 µF"},
      {2.7e-7, "F", "270 nF"},
      {2.2e-11, "F", "22 pF"},
      {1e-13, "F", "0.1 pF"},    // below the prefixes: the smallest one
      {4.4e15, "Ω", "4400 TΩ"},  // above them: the largest
      {1, "F", "1 F"},
      {0, "Ω", "0 Ω"},
      {-2500, "V", "-2.5 kV"},
      {INFINITY, "Ω", "inf Ω"},
  };
  for (const UnitCase& c : cases) EXPECT_EQ(EngineeringText(c.value, c.unit), c.text) << c.value;
  EXPECT_EQ(OhmsText(1e11), "100 GΩ");
  EXPECT_EQ(HertzText(4.432e7), "44.32 MHz");
  EXPECT_EQ(FaradsText(3.3e-7), "330 nF");
}

TEST(UnitText, ShortestDigitsMovedNotRounded) {
  struct Case {
    float value;
    const char* unit;
    const char* text;
  };
  const Case cases[] = {
      {22500, "Ω", "22.5 kΩ"},
      {225000, "Ω", "225 kΩ"},
      {1e5f, "Ω", "100 kΩ"},
      {150000, "Ω", "150 kΩ"},
      {25000, "Ω", "25 kΩ"},
      {1.1777777e-06f, "F", "1.1777777 µF"},
      {2.6499998e-07f, "F", "264.99998 nF"},
      {0.025f, "Ω", "25 mΩ"},
      {1, "F", "1 F"},
      {999, "Ω", "999 Ω"},
      {1000, "Ω", "1 kΩ"},
      {1e-13f, "F", "0.1 pF"},
      {1e15f, "Ω", "1000 TΩ"},
      {0, "Ω", "0 Ω"},
      {-4700, "Ω", "-4.7 kΩ"},
      {123456.7f, "Ω", "123.4567 kΩ"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortestEngineeringText(c.value, c.unit), c.text);
}

// Read back, the figure times its prefix is the float itself, and the figure lies in [1, 1000):
// over floats of every size the design meets.
TEST(UnitText, ShortestFigureReadsBackToTheFloat) {
  std::mt19937 random(20260101);
  const char* const prefixes[] = {"p", "n", "µ", "m", "", "k", "M", "G", "T"};
  for (int i = 0; i < 20000; ++i) {
    const float value = std::ldexp(std::uniform_real_distribution<float>(1, 2)(random),
                                   std::uniform_int_distribution<int>(-39, 39)(random));
    const std::string text = ShortestEngineeringText(value, "F");
    const std::size_t blank = text.find(' ');
    const std::string figure = text.substr(0, blank);
    const std::string prefix = text.substr(blank + 1, text.size() - blank - 2);
    int thousands = -99;
    for (int p = 0; p < 9; ++p) {
      if (prefix == prefixes[p]) thousands = p - 4;
    }
    ASSERT_NE(thousands, -99) << text;
    const float back = std::strtof((figure + "e" + std::to_string(3 * thousands)).c_str(), nullptr);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
    const double shown = std::strtod(figure.c_str(), nullptr);
    if (value >= 1e-12f && value < 1e15f) {
      EXPECT_GE(shown, 1) << text;
      EXPECT_LT(shown, 1000) << text;
    }
    EXPECT_EQ(figure.find('e'), std::string::npos) << text;
  }
}

TEST(AsciiText, SignsSpeltAsAnEngineerTypesThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"22.6 KΩ", "22.6 Kohm"},
      {"100 kΩ", "100 kohm"},       // U+03A9, as the PC's set has it
      {"4.7 k\u2126", "4.7 kohm"},  // the ohm sign
      {"1.2 µF", "1.2 uF"},         // the micro sign
      {"1.2 \u03bcF", "1.2 uF"},    // Greek mu
      {"110 V/µs", "110 V/us"},
      {"\u22123 dB", "-3 dB"},
      {"Monte Carlo 1\u201399 %", "Monte Carlo 1-99 %"},
      {"+-12 Volts", "+-12 Volts"},
      {"\u00b112 V", "+-12 V"},
      {"45\u00b0", "45deg"},
      {"20 nV/\u221aHz", "20 nV/sqrtHz"},
      {"\u2603 snow", "? snow"},
      {"\xff", "?"},  // not UTF-8
      {"plain ASCII, tabs\tand all", "plain ASCII, tabs\tand all"},
  };
  for (const auto& [utf8, ascii] : cases) EXPECT_EQ(AsciiText(utf8), ascii) << utf8;
}

}  // namespace
}  // namespace quillden
