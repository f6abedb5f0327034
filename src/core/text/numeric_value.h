// The numeric value of a typed text.
#pragma once

#include <cmath>
#include <string_view>

namespace quillden {

struct NumericResult {
  double value = 0;
  bool overflow = false;  // the number lies beyond the double-precision range; value is 0
};

// Blanks, tabs, CR and LF are skipped anywhere. Then: a sign, digits, one point, an exponent
// (E or D, either case, with sign and digits), stopping at the first character that does not
// fit; "&H" and "&O" start hexadecimal and octal integers. No number at the start gives 0.
NumericResult NumericValue(std::string_view text);

// Rounds a typed value to single precision; false when it lies beyond that range.
inline bool FitsSingle(const NumericResult& number) {
  return !number.overflow && std::isfinite(static_cast<float>(number.value));
}

}  // namespace quillden
