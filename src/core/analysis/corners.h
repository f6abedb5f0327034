// The circuit at the ends of its parts' tolerances: the corners over which the worst case of a
// response is taken, and the lowest response among them.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

#include "core/analysis/circuit.h"
#include "core/analysis/opamp_model.h"

namespace quillden {

// The half-power line: a response at least this far from its mid-band gain is within the band.
inline constexpr double kHalfPowerDb = -3.0103;
// The same line as a ratio of powers, 10^(kHalfPowerDb / 10), to the last bit.
inline constexpr double kHalfPowerRatio = 0.4999999950079739;

// A supply has at most four resistors (single: R1 to R4), so at most 16 combinations of ends.
inline constexpr std::size_t kMaxLowEdgeCorners = 16;

struct LowEdgeCorners {
  std::array<CircuitValues, kMaxLowEdgeCorners> circuits{};
  std::size_t count = 0;
  std::size_t gainNetworkBits = 0;  // the bits of a corner's number that the gain network's set
};

// Every combination of the ends of the supply's resistors (each at 1 - t or 1 + t of its value)
// with every capacitor at the low end of its tolerance: the corners of the low edge of the band.
// Corner k has resistor number b (in the order R1, R2, R3, R4 of those the supply has) at its
// high end where bit b of k is set; corner 0 has every resistor at its low end.
LowEdgeCorners CornersOfLowEdge(const CircuitValues& nominal, double resistorTolerancePct,
                                double capacitorTolerancePct);

// The response at `hz` of one circuit in dB from its own mid-band gain.
double DbFromMidband(const CircuitValues& c, const OpAmpModel& opAmp, double hz);

struct LowestResponse {
  double db = 0;           // dB from that corner's mid-band gain
  std::size_t corner = 0;  // the first corner that gives it
};
// The lowest response at `hz` over the corners.
LowestResponse LowestAt(const LowEdgeCorners& corners, const OpAmpModel& opAmp, double hz);

// Every combination of the ends of every part the supply has, resistors and capacitors both:
// the circuits whose responses bound the band of the built circuit (the plot's envelope).
// Combination k has part number b (the supply's resistors in place order, then its capacitors)
// at its high end where bit b of k is set.
inline constexpr std::size_t kMaxEndCombinations = std::size_t{1} << kComponentPlaces;
struct EndCombinations {
  std::vector<CircuitValues> circuits;
  // The bits of a combination's number that set each section's parts: the input's (C1 and the
  // resistors it sees), the closed loop's (the gain network and C3), the load's (C2).
  std::size_t inputBits = 0, loopBits = 0, loadBits = 0;
};
EndCombinations EveryEndCombination(const CircuitValues& nominal, double resistorTolerancePct,
                                    double capacitorTolerancePct);

// The least and the most of the response (dB, not from mid-band) and of its phase (degrees)
// over the combinations at `hz`.
struct CornerEnvelope {
  double lowDb = std::numeric_limits<double>::infinity();
  double highDb = -std::numeric_limits<double>::infinity();
  double lowPhase = std::numeric_limits<double>::infinity();
  double highPhase = -std::numeric_limits<double>::infinity();
};
CornerEnvelope CornerEnvelopeAt(const EndCombinations& ends, const OpAmpModel& opAmp, double hz);

}  // namespace quillden
