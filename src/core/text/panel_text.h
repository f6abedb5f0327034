// The unit rules of the value panels: each standard value is shown as a number in a convenient
// unit, and that number is what the panel stores back into the field.
#pragma once

#include <string>
#include <string_view>

namespace quillden {

struct ShownValue {
  float number;           // the value in the shown unit, rounded once to single precision
  std::string_view unit;  // "K", "M" or empty for resistors; "pf", "uf" or "farads"
};

// Ohms: below 999 as they are; up to 999999 in K; below 22100000 in M; above that as they are.
ShownValue ShownResistance(float ohms);
// Farads: up to 9e-9 in pf; up to 0.01 in uf; above that in farads.
ShownValue ShownCapacitance(float farads);

// What a panel row shows from column 12: the shown number in the console's number format, the
// unit text and, for a resistor, the ohm sign (CP437 code 234). " 22.6 K\xEA", " 1.2 uf".
std::string PanelResistanceText(const ShownValue& shown);
std::string PanelCapacitanceText(const ShownValue& shown);

// The panel's text for a standard value, as UTF-8 without the number format's blanks.
std::string ShownResistanceUtf8(float ohms);
std::string ShownCapacitanceUtf8(float farads);

}  // namespace quillden
