#include "core/text/numeric_value.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace quillden {
namespace {

struct NumericCase {
  std::string text;
  double value;
};

class NumericValueTest : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericValueTest, GivesTheValue) {
  const NumericResult result = NumericValue(GetParam().text);
  EXPECT_FALSE(result.overflow) << GetParam().text;
  EXPECT_EQ(result.value, GetParam().value) << "[" << GetParam().text << "]";
}

INSTANTIATE_TEST_SUITE_P(
    MenuSelections, NumericValueTest,
    ::testing::Values(NumericCase{"1", 1}, NumericCase{"2", 2}, NumericCase{"3", 3},
                      NumericCase{"", 0}, NumericCase{"  2  ", 2}, NumericCase{"2.0", 2},
                      NumericCase{"2.", 2}, NumericCase{"0.2E1", 2}, NumericCase{"20D-1", 2},
                      NumericCase{"2abc", 2}, NumericCase{"2-", 2}, NumericCase{"3x", 3},
                      NumericCase{"1 2", 12}, NumericCase{"0", 0}, NumericCase{"4", 4},
                      NumericCase{"-1", -1}, NumericCase{"1.5", 1.5}, NumericCase{"m", 0},
                      NumericCase{"&H3", 3}));

INSTANTIATE_TEST_SUITE_P(
    Forms, NumericValueTest,
    ::testing::Values(
        // Blanks, tabs, CR and LF are skipped anywhere, even inside the exponent.
        NumericCase{"\t1\r\n0 0", 100}, NumericCase{"1 E 3", 1000}, NumericCase{"- 5", -5},
        NumericCase{"+7", 7}, NumericCase{".5", 0.5}, NumericCase{"-.25", -0.25},
        NumericCase{"1e3", 1000}, NumericCase{"1d3", 1000}, NumericCase{"1D+2", 100},
        NumericCase{"25E-1", 2.5}, NumericCase{"1E", 1}, NumericCase{"1E+", 1},
        NumericCase{"1.2.3", 1.2}, NumericCase{"--1", 0}, NumericCase{".", 0},
        NumericCase{"abc", 0}, NumericCase{"1,000", 1}, NumericCase{"&HFF", 255},
        NumericCase{"&hff", 255}, NumericCase{"&O17", 15}, NumericCase{"&o777", 511},
        NumericCase{"&H1G", 1}, NumericCase{"&O18", 1}, NumericCase{"&H", 0},
        // Only &H and &O start a number: & before digits, or alone, starts none.
        NumericCase{"&3", 0}, NumericCase{"&100", 0}, NumericCase{"&", 0}, NumericCase{"& O10", 8},
        NumericCase{"1E-400", 0}, NumericCase{"1E39", 1e39},
        // The nearest double, not a digit-by-digit sum.
        NumericCase{"0.1", 0.1}, NumericCase{"1.00000001", 1.00000001},
        NumericCase{"64000003", 64000003}, NumericCase{"112000005", 112000005}));

TEST(NumericValueOverflow, BeyondTheDoubleRangeIsReportedNotInfinite) {
  for (const char* text : {"1E400", "-1E400", "1D309", "99999E99999999999999",
                           "&H1000000000000000000000000000000000000000000000000000000000000000"
                           "000000000000000000000000000000000000000000000000000000000000000000"
                           "000000000000000000000000000000000000000000000000000000000000000000"
                           "000000000000000000000000000000000000000000000000000000000000000000"}) {
    const NumericResult result = NumericValue(text);
    EXPECT_TRUE(result.overflow) << text;
    EXPECT_EQ(result.value, 0) << text;
  }
  EXPECT_FALSE(NumericValue("1.7E308").overflow);
}

TEST(FitsSingle, TellsNumbersBeyondTheFloatRange) {
  EXPECT_TRUE(FitsSingle(NumericValue("3.4E38")));
  EXPECT_TRUE(FitsSingle(NumericValue("-3.4E38")));
  EXPECT_FALSE(FitsSingle(NumericValue("1E39")));
  EXPECT_FALSE(FitsSingle(NumericValue("-1E39")));
  EXPECT_FALSE(FitsSingle(NumericValue("1E400")));
  EXPECT_FALSE(FitsSingle(NumericValue("&H" + std::string(40, 'F'))));
  EXPECT_TRUE(FitsSingle(NumericValue("&H" + std::string(20, 'F'))));
}

}  // namespace
}  // namespace quillden
