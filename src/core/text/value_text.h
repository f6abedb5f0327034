// A value given on the command line or in a batch, read as the form reads a typed entry
// (NumericValue), with the engineer's SI prefixes on top: 20k, 4k7, 2.2M, 100m.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/numeric_value.h"

namespace quillden {

// The number of `text`, taken as the line input takes a typed line (leading blanks dropped, a
// quoted text up to its closing quote, trailing blanks dropped) and then read by NumericValue. A
// trailing prefix k, M, m, u, n or p scales it (k 1E3, M 1E6, m 1E-3,
// u 1E-6, n 1E-9, p 1E-12), and digits after the prefix are the fraction: 4k7 is 4.7E3. The
// prefixed text is rewritten as a decimal with an exponent and read like any other, so 20k and
// 20000 give the same number. nullopt, with `error` set, for a text the line input refuses (a
// comma, text after a closing quote) and for one beginning with M, which in the form means "back
// to the menu", not a value.
// `typed`, where given, receives the digits and exponent of a plain decimal read exactly (digits
// 0 for any other text), from which its float's text can be written without a search.
// `written`, where not null, is the text itself when it is exactly what ShortestText writes for
// its float, whose bits are `floatBits`: a row can copy the entry instead of writing its number.
struct TypedDecimal {
  std::uint64_t digits = 0;
  int exponent = 0;
  bool negative = false;
  std::uint8_t writtenLength = 0;
  const char* written = nullptr;
  std::uint32_t floatBits = 0;
};
std::optional<NumericResult> ReadEntryValue(std::string_view text, std::string& error,
                                            TypedDecimal* typed = nullptr);

// A plain decimal ([-+]digits[.digits][E[-+]digits], nothing else) read with std::from_chars,
// which rounds as NumericValue does; nullopt for any other text, which NumericValue then reads.
std::optional<NumericResult> ReadPlainDecimal(std::string_view text, TypedDecimal* typed = nullptr);

}  // namespace quillden
