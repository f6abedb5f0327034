// Engineering figures as the report, the plot's titles and its axes write them: four
// significant digits by default, in the unit's nearest multiple.
#pragma once

#include <string>

namespace quillden {

// `value` through printf's `format`.
std::string Figure(double value, const char* format = "%.4g");
// Hz, kHz, MHz, GHz.
std::string HertzText(double hz);
// Ω, kΩ, MΩ.
std::string OhmsText(double ohms);
// pF, nF, uF, F.
std::string FaradsText(double farads);

}  // namespace quillden
