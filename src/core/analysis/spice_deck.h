// The circuit with its chosen standard values as a complete ngspice deck: `--format spice`.
#pragma once

#include <string>

#include "core/analysis/circuit.h"
#include "core/analysis/noise.h"
#include "core/analysis/opamp_model.h"
#include "core/design_state.h"
#include "core/supply.h"

namespace quillden {

// The deck runs in batch mode (`ngspice -b`): it measures the mid-band gain (every capacitor
// made a short), sweeps from fLow / 100 to fHigh x 100 (wider where a -3 dB edge lies beyond),
// prints the response and phase at fLow and fHigh (the phase as the report gives it, the sum of
// each section's phase) and both -3 dB frequencies where there is a band (a narrow one measured
// on a sweep of its own), the output's DC offset (`.op`), the noise density at the load and at
// the input at 1 kHz and the output noise integrated from fLow to fHigh (`.noise`, at
// `temperatureK`), and ends with `quit 0`. Each figure is printed as `name = value`.
//
// The op-amp carries its offset voltage (a source in series with +), its bias currents (a
// source from each input), its voltage noise (a resistor in series with + whose 4kTR is en^2)
// and its current noise (each input's own resistor, shorted by a 0 V source whose current a
// controlled source copies into the input: 4kT/R is in^2); its model's own resistor is
// noiseless.
std::string SpiceDeck(const DesignState& state, SupplyMode mode, const OpAmpModel& opAmp,
                      double temperatureK = kDefaultTemperatureK);

// The same deck with every listed part at its value in `corner` (a corner of the tolerances,
// core/analysis/corners.h), the load as requested; it also measures the response at fLow at
// that one frequency, `cornerflowdb`, in dB from that circuit's own mid-band gain.
std::string SpiceDeckAtCorner(const DesignState& state, SupplyMode mode, const OpAmpModel& opAmp,
                              const CircuitValues& corner,
                              double temperatureK = kDefaultTemperatureK);

}  // namespace quillden
