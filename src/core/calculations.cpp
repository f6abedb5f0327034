// The component calculations of the two supplies. Every stored value (a field, or one of the
// working values networkCurrent and dividerParallel) is rounded to single precision once, when it
// is stored; within one formula the arithmetic is carried in double precision.
#include "core/calculations.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace quillden {
namespace {

static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<float>::is_iec559);

// The constants as the program holds them, in single precision.
const float kCurrentConstant = std::bit_cast<float>(std::uint32_t{0x34D6BF95});  // 4.0e-7
constexpr double kCurrentFactor = 100;
constexpr double kDividerFactor = 2;
constexpr float kGainThreshold = 1;
const float kLargeCapacitorConstant = std::bit_cast<float>(std::uint32_t{0x3FCB851E});  // 1.59
const float kSmallCapacitorConstant = std::bit_cast<float>(std::uint32_t{0x3E22D0E5});  // 0.159

double D(float value) {
  return static_cast<double>(value);
}
float Stored(double value) {
  return static_cast<float>(value);
}

}  // namespace

void CalculateDualValues(DesignState& s) {
  s.gain = Stored(D(s.voutPkPk) / D(s.vinPkPk));
  const float networkCurrent = Stored(D(kCurrentConstant) * kCurrentFactor);
  s.r3Ideal = Stored(D(s.vinPkPk) / D(networkCurrent));
  if (s.gain > kGainThreshold) {
    s.rTotalDual = Stored(D(s.voutPkPk) / D(networkCurrent));
  } else {
    s.rTotalDual = Stored(D(s.r3Ideal) / D(s.gain));
  }
  s.r2Ideal = Stored(D(s.rTotalDual) - D(s.r3Ideal));
  s.r1Ideal = Stored((D(s.r2Ideal) / (D(s.r2Ideal) + D(s.r3Ideal))) * D(s.r3Ideal));
  // With R1 = 0 (two levels a unit in the last place apart) this is an infinite C1, which the
  // lookup puts to the top of its table and marks.
  s.c1Ideal = Stored(D(kLargeCapacitorConstant) / (D(s.r1Ideal) * D(s.fLow)));
  s.c2Ideal = Stored(D(kSmallCapacitorConstant) / (D(s.loadOhms) * D(s.fLow)));
}

void CalculateSingleValues(DesignState& s) {
  s.gain = Stored(D(s.voutPkPk) / D(s.vinPkPk));
  const float networkCurrent = Stored(D(kCurrentConstant) * kCurrentFactor);
  s.r1Ideal = Stored(D(s.vcc) / (D(networkCurrent) * kDividerFactor));
  s.r2Ideal = s.r1Ideal;
  // R4 and the network total divide by the product itself, not by the rounded networkCurrent.
  s.r4Ideal = Stored(D(s.vinPkPk) / (D(kCurrentConstant) * kCurrentFactor));
  if (s.gain > kGainThreshold) {
    s.rTotalSingle = Stored(D(s.voutPkPk) / (D(kCurrentConstant) * kCurrentFactor));
  } else {
    s.rTotalSingle = Stored(D(s.r4Ideal) / D(s.gain));
  }
  const float dividerParallel =
      Stored((D(s.r1Ideal) / (D(s.r1Ideal) + D(s.r2Ideal))) * D(s.r2Ideal));
  // R3 = 0 (two levels a unit in the last place apart) lies below the table: the lookup gives
  // its first value and marks it.
  s.r3Ideal = Stored(D(s.rTotalSingle) - D(s.r4Ideal));
  s.c1Ideal = Stored(D(kLargeCapacitorConstant) / (D(dividerParallel) * D(s.fLow)));
  s.c2Ideal = Stored(D(kLargeCapacitorConstant) / (D(s.loadOhms) * D(s.fLow)));
  s.c3Ideal = Stored(D(kSmallCapacitorConstant) / (D(s.r4Ideal) * D(s.fLow)));
}

}  // namespace quillden
