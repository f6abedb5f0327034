#include "core/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillden {
namespace {

struct NumberCase {
  float value;
  const char* text;
};

class NumberFormatTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormatTest, FormatsAsShown) {
  EXPECT_EQ(FormatNumber(GetParam().value), GetParam().text) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormatTest,
    ::testing::Values(
        NumberCase{0.05f, " .05 "}, NumberCase{10000000.0f, " 1E+07 "},
        // The float nearest 1/30 is 0.033333335071...; rounded half up that is 3.333334.
        NumberCase{1.0f / 30.0f, " 3.333334E-02 "},
        // Ties on the exact decimal value round up.
        NumberCase{12345665.0f, " 1.234567E+07 "},
        NumberCase{std::ldexp(1.0f, -11), " 4.882813E-04 "}, NumberCase{0.0f, " 0 "},
        NumberCase{-0.0f, " 0 "}, NumberCase{-2.5f, "-2.5 "}, NumberCase{-0.05f, "-.05 "},
        NumberCase{-12345665.0f, "-1.234567E+07 "}, NumberCase{17.5f, " 17.5 "},
        NumberCase{0.341f, " .341 "}, NumberCase{0.1705f, " .1705 "}, NumberCase{21.0f, " 21 "},
        NumberCase{4.7000003f, " 4.7 "}, NumberCase{0.99900007f, " .9990001 "},
        NumberCase{999.999f, " 999.999 "}, NumberCase{9000.0f, " 9000 "},
        NumberCase{0.047f, " .047 "},
        // Plain up to seven digits, E notation beyond, on both sides of the point.
        NumberCase{9999999.0f, " 9999999 "}, NumberCase{1234567.0f, " 1234567 "},
        NumberCase{12345678.0f, " 1.234568E+07 "}, NumberCase{99999999.0f, " 1E+08 "},
        NumberCase{1e-7f, " .0000001 "}, NumberCase{1.5e-7f, " 1.5E-07 "},
        NumberCase{1e-8f, " 1E-08 "}, NumberCase{0.1234567f, " .1234567 "},
        NumberCase{0.01234567f, " 1.234567E-02 "}, NumberCase{123.4567f, " 123.4567 "},
        NumberCase{1234.5678f, " 1234.568 "}, NumberCase{1e20f, " 1E+20 "},
        NumberCase{3.4028235e38f, " 3.402823E+38 "}, NumberCase{1e-40f, " 9.999946E-41 "},
        // Rounding that carries into a new leading digit.
        NumberCase{9.9999999f, " 10 "}, NumberCase{0.99999997f, " .9999999 "},
        NumberCase{0.99999998f, " 1 "}));

}  // namespace
}  // namespace quillden
