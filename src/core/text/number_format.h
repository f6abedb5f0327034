// The one format every single-precision number is shown in.
#pragma once

#include <string>

namespace quillden {

// A blank (or "-" below 0), the value rounded half up to 7 significant digits with trailing
// zeros dropped, plain where it fits in 7 digits and E notation elsewhere, then a blank.
std::string FormatNumber(float value);

// FormatNumber without its blanks: the number as a panel row shows it ("22.6", "-3").
std::string FormatNumberBare(float value);

}  // namespace quillden
