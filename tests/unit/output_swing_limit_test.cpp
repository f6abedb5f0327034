// The output swing limit by highest frequency: every bound, the next float above it, and the
// frequencies the form lets through.
#include "core/entry/output_swing_limit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/harness.h"

namespace quillden {
namespace {

struct Row {
  float bound;
  float limit;
};

// The table as the amplifier's data sheet gives it: up to and including each bound. Each limit is
// the float nearest its decimal value (37.6 is held as 37.599998...), which the comparisons below
// hold exactly: a limit rounded some other way on its way to single precision fails them.
const std::vector<Row> kRows = {
    {500000, 42},        {562500, 41},       {625000, 40},       {687500, 39},
    {750000, 38.5f},     {812500, 37.6f},    {875000, 36.7f},    {1000000, 35},
    {2000000, 17.5f},    {3000000, 13.125f}, {4000000, 8.75f},   {5000000, 7.656f},
    {6000000, 6.562f},   {7000000, 5.468f},  {8000000, 4.375f},  {9000000, 4.101f},
    {10000000, 3.828f},  {11000000, 3.554f}, {12000000, 3.281f}, {13000000, 3.007f},
    {14000000, 2.734f},  {15000000, 2.46f},  {16000000, 2.187f}, {17000000, 2.119f},
    {18000000, 2.05f},   {19000000, 1.982f}, {20000000, 1.914f}, {21000000, 1.854f},
    {22000000, 1.777f},  {23000000, 1.691f}, {24000000, 1.64f},  {25000000, 1.572f},
    {26000000, 1.503f},  {27000000, 1.435f}, {28000000, 1.367f}, {29000000, 1.298f},
    {30000000, 1.23f},   {31000000, 1.162f}, {32000000, 1.093f}, {36000000, 1.024f},
    {40000000, 0.956f},  {44000000, 0.887f}, {48000000, 0.819f}, {52000000, 0.751f},
    {56000000, 0.683f},  {60000000, 0.614f}, {64000000, 0.546f}, {72000000, 0.511f},
    {80000000, 0.477f},  {88000000, 0.443f}, {96000000, 0.409f}, {104000000, 0.375f},
    {112000000, 0.341f},
};

constexpr float kUntouched = -7;

float LimitFor(float fHigh) {
  testing::Harness h;
  h.session.state.fHigh = fHigh;
  h.session.state.voutLimit = kUntouched;
  LookUpOutputSwingLimit(h.session.state);
  EXPECT_EQ(h.session.state.fHigh, fHigh);
  return h.session.state.voutLimit;
}

float Above(float value) {
  return std::nextafter(value, std::numeric_limits<float>::infinity());
}

TEST(OutputSwingLimit, EveryBoundBelongsToItsRowAndTheNextFloatToTheNext) {
  ASSERT_EQ(kRows.size(), 53u);
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    EXPECT_EQ(LimitFor(kRows[i].bound), kRows[i].limit) << "row " << i + 1;
    const float next = i + 1 < kRows.size() ? kRows[i + 1].limit : kUntouched;
    EXPECT_EQ(LimitFor(Above(kRows[i].bound)), next) << "above row " << i + 1;
  }
}

TEST(OutputSwingLimit, FrequenciesAroundTheBounds) {
  struct Case {
    float fHigh;
    float limit;
  };
  for (const Case& c : {Case{60, 42}, Case{500000, 42}, Case{500000.03125f, 41}, Case{1000000, 35},
                        Case{1000001, 17.5f}, Case{60000000, 0.614f}, Case{60000004, 0.546f},
                        Case{64000000, 0.546f}, Case{64000004, 0.511f}, Case{112000000, 0.341f},
                        Case{112000008, kUntouched}, Case{1e9f, kUntouched},
                        Case{std::numeric_limits<float>::max(), kUntouched}}) {
    EXPECT_EQ(LimitFor(c.fHigh), c.limit) << c.fHigh;
  }
}

}  // namespace
}  // namespace quillden
