#include "core/entry/output_swing_limit.h"

#include <array>

namespace quillden {
namespace {

struct SwingLimitRow {
  float fHighBound;  // hertz, up to and including
  float voutLimit;   // volts peak-to-peak
};

constexpr std::array<SwingLimitRow, 53> kOutputSwingLimits{{
    {500000.0f, 42.0f},     {562500.0f, 41.0f},    {625000.0f, 40.0f},    {687500.0f, 39.0f},
    {750000.0f, 38.5f},     {812500.0f, 37.6f},    {875000.0f, 36.7f},    {1000000.0f, 35.0f},
    {2000000.0f, 17.5f},    {3000000.0f, 13.125f}, {4000000.0f, 8.75f},   {5000000.0f, 7.656f},
    {6000000.0f, 6.562f},   {7000000.0f, 5.468f},  {8000000.0f, 4.375f},  {9000000.0f, 4.101f},
    {10000000.0f, 3.828f},  {11000000.0f, 3.554f}, {12000000.0f, 3.281f}, {13000000.0f, 3.007f},
    {14000000.0f, 2.734f},  {15000000.0f, 2.46f},  {16000000.0f, 2.187f}, {17000000.0f, 2.119f},
    {18000000.0f, 2.05f},   {19000000.0f, 1.982f}, {20000000.0f, 1.914f}, {21000000.0f, 1.854f},
    {22000000.0f, 1.777f},  {23000000.0f, 1.691f}, {24000000.0f, 1.64f},  {25000000.0f, 1.572f},
    {26000000.0f, 1.503f},  {27000000.0f, 1.435f}, {28000000.0f, 1.367f}, {29000000.0f, 1.298f},
    {30000000.0f, 1.23f},   {31000000.0f, 1.162f}, {32000000.0f, 1.093f}, {36000000.0f, 1.024f},
    {40000000.0f, 0.956f},  {44000000.0f, 0.887f}, {48000000.0f, 0.819f}, {52000000.0f, 0.751f},
    {56000000.0f, 0.683f},  {60000000.0f, 0.614f}, {64000000.0f, 0.546f}, {72000000.0f, 0.511f},
    {80000000.0f, 0.477f},  {88000000.0f, 0.443f}, {96000000.0f, 0.409f}, {104000000.0f, 0.375f},
    {112000000.0f, 0.341f},
}};

}  // namespace

void LookUpOutputSwingLimit(DesignState& state) {
  for (const SwingLimitRow& row : kOutputSwingLimits) {
    if (state.fHigh > row.fHighBound) continue;
    state.voutLimit = row.voutLimit;
    return;
  }
}

}  // namespace quillden
