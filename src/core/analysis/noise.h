// The noise the circuit adds at its load: every resistor's thermal noise (4kTR), the op-amp's
// voltage noise in series with (+) and its current noise into both inputs, all uncorrelated and
// white; the source is ideal (no impedance, no noise), so the + input's resistors are shorted
// by it wherever C1 is.
//
// Each source reaches the load through the circuit at that frequency: the (+) side through C1's
// section, the non-inverting gain H = A / (1 + A beta) and C2's section; a current into (-)
// through the transimpedance H beta Rf; the ground leg's resistor through H Rf / (Rf + Zg). The
// load's own noise is shorted by the op-amp's output except below C2's corner. In mid-band this
// is the textbook sum: density^2 = G^2 en^2 + (k in Rf)^2 + k^2 4kT Rf NG, with NG = 1 + Rf/Rg
// and k = G / NG.
#pragma once

#include "core/analysis/circuit.h"
#include "core/analysis/opamp_model.h"

namespace quillden {

inline constexpr double kBoltzmannJPerK = 1.380649e-23;  // exact in the SI since 2019
inline constexpr double kZeroCelsiusK = 273.15;
inline constexpr double kDefaultTemperatureK = kZeroCelsiusK + 25;
inline constexpr double kNoiseSpotHz = 1000;  // where the densities are reported

struct NoiseReport {
  double temperatureK = 0;
  double enVPerRtHz = 0, inAPerRtHz = 0;
  double atHz = 0;
  double outputDensity = 0;  // V/sqrt(Hz) at the load, at atHz
  double inputDensity = 0;   // outputDensity over the gain from the source to the load there
  double outputRms = 0;      // V, the output density integrated over fLow..fHigh
  double snrDb = 0;          // the requested output's RMS (voutPkPk / (2 sqrt 2)) over outputRms
};

// The output's noise power density at `hz`, V^2/Hz at the load.
double OutputNoisePower(const CircuitValues& c, const OpAmpModel& opAmp, double temperatureK,
                        double hz);

// The output's noise power from `fromHz` to `toHz`, V^2: Gauss-Legendre in log frequency, six
// nodes on each of equal pieces of at most a decade, where the density is smooth (a first-order
// corner's poles lie pi/2 off the real axis of ln f). Within 2e-4 of a brute force on designs
// of both supplies, a high-gain single supply's peaking near C3's corner the hardest.
double IntegratedOutputNoisePower(const CircuitValues& c, const OpAmpModel& opAmp,
                                  double temperatureK, double fromHz, double toHz);

NoiseReport AnalyseNoise(const CircuitValues& c, const OpAmpModel& opAmp, double temperatureK,
                         double fLow, double fHigh, double voutPkPk);

}  // namespace quillden
