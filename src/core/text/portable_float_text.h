// Doubles written and read as std::to_chars and std::from_chars write and read them, for a
// standard library without the floating-point charconv functions (libc++ 14, as the web build
// uses it): the writer finds the shortest decimal itself, the reader checks the grammar and
// leaves the rounding to the C library's strtod. A build defines QUILLDEN_NO_FLOAT_CHARCONV to
// use these in place of the std functions; every build compiles them, and the unit tests compare
// them with the std functions.
#pragma once

#include <system_error>

namespace quillden {

// The shortest decimal that reads back to `value`, as std::to_chars(out, end, value) writes it:
// plain or with an exponent, whichever is shorter (plain on a tie), a whole number in the plain
// form with its exact digits; "inf", "-inf", "nan", "-nan". Writes at most 32 characters at `out`
// and returns their end.
char* PortableShortestText(char* out, double value);
// The same for a float's non-finite values ("inf", "-inf", "nan", "-nan").
char* PortableNonFiniteText(char* out, bool negative, bool nan);

struct PortableReadResult {
  const char* end;
  std::errc error;
};

// Reads a decimal at [first, last) as std::from_chars(first, last, value) does in its general
// format: an optional minus sign, digits with at most one point (one digit at least), then an
// exponent only where e or E, an optional sign and a digit follow. `end` is where the number
// stops: `first`, with std::errc::invalid_argument, where none starts (the texts "inf" and "nan",
// which from_chars also reads, are none here); std::errc::result_out_of_range, `value`
// unchanged, where it lies beyond the double range either way (infinite, or 0 from digits that
// are not all zero).
PortableReadResult PortableReadDecimal(const char* first, const char* last, double& value);

}  // namespace quillden
