// The shortest decimal of a double, as std::to_chars(out, end, value) writes it, for the doubles
// the verification's figures mostly are: a fraction from 1e-5 up, below 2^53. Exact integer
// arithmetic in 128 bits finds the fewest digits that read back to the value (the nearest such
// decimal, a tie to the even one); the form follows std::to_chars (plain or with an exponent,
// whichever is shorter, plain on a tie). tests/exhaustive holds it against std::to_chars.
#pragma once

namespace quillden {

// Writes at `out` (the text and past it, 27 bytes in all) and returns the end; nullptr, writing
// nothing, for a double outside that range: zero, subnormal, infinite, NaN, below 1e-5 in size, a
// whole number of 2^53 or more, one whose shortest decimal has no digit after the point.
char* ShortestDoubleText(char* out, double value);

}  // namespace quillden
