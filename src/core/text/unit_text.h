// Engineering figures as the report, the plot's titles and its axes write them: four
// significant digits by default, with the SI prefix that puts the figure between 1 and 1000
// ("100 GΩ", "4.7 µF", "250 mHz"), so that no figure needs an exponent.
#pragma once

#include <string>

namespace quillden {

// `value` through printf's `format`.
std::string Figure(double value, const char* format = "%.4g");

// `value` in `unit` with the prefix (p n µ m, none, k M G T) that puts its figure, as `format`
// writes it, at 1 or more and below 1000; a figure beyond the prefixes' range keeps the
// outermost one. Zero, infinities and NaN take no prefix.
std::string EngineeringText(double value, const char* unit, const char* format = "%.4g");

// A float's shortest decimal (the digits JSON and CSV write) with the prefix that fits, its
// digits moved and never rounded: 22500 "22.5 kΩ", 1.1777777e-06 "1.1777777 µF", 1e+05
// "100 kΩ".
std::string ShortestEngineeringText(float value, const char* unit);

// Hz, kHz, MHz, GHz (mHz below 1 Hz).
std::string HertzText(double hz);
// Ω, kΩ, MΩ, GΩ (mΩ below 1 Ω).
std::string OhmsText(double ohms);
// pF, nF, µF, mF, F.
std::string FaradsText(double farads);

}  // namespace quillden
