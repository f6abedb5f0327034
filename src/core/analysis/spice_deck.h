// The circuit with its chosen standard values as a complete ngspice deck: `--format spice`.
#pragma once

#include <string>

#include "core/analysis/opamp_model.h"
#include "core/design_state.h"
#include "core/supply.h"

namespace quillden {

// The deck runs in batch mode (`ngspice -b`): it measures the mid-band gain (every capacitor
// made a short), sweeps from fLow / 100 to fHigh x 100 (wider where a -3 dB edge lies beyond),
// prints the response and phase at fLow and fHigh and both -3 dB frequencies, and ends with
// `quit 0`. Each figure is printed as `name = value`.
std::string SpiceDeck(const DesignState& state, SupplyMode mode, const OpAmpModel& opAmp);

}  // namespace quillden
