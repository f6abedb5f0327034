// The op-amp as the analysis sees it: a single-pole amplifier with a slew-rate limit.
#pragma once

#include <numbers>

namespace quillden {

// The output swing table's rows from 1 MHz up follow f x Vpp = 35 V MHz (exactly at 1, 2, 4, 8,
// 16, 32 and 64 MHz, a little above between them), the swing a slew-rate-limited output reaches
// at full power: Vpp = SR / (pi f). So the table itself implies SR = 35e6 x pi V/s.
inline constexpr double kSwingTableFullPowerProduct = 35e6;  // hertz x volts peak-to-peak
inline constexpr double kDefaultSlewVPerUs = kSwingTableFullPowerProduct * std::numbers::pi / 1e6;

// Typical small-signal figures of an NE531-class amplifier: 96 dB open-loop gain and a 1 MHz
// unity-gain bandwidth with its internal compensation. They are assumptions of the model, not
// measurements; --opamp-a0 and --opamp-gbw override them.
inline constexpr double kDefaultOpenLoopGain = 60000;
inline constexpr double kDefaultGainBandwidthHz = 1e6;

struct OpAmpModel {
  double a0 = kDefaultOpenLoopGain;        // open-loop gain at DC
  double gbwHz = kDefaultGainBandwidthHz;  // gain-bandwidth product; the pole is at gbwHz / a0
  double slewVPerUs = kDefaultSlewVPerUs;  // largest rate of change of the output

  double PoleHz() const { return gbwHz / a0; }
};

}  // namespace quillden
