#include "core/text/value_text.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "core/text/line_input.h"
#include "core/text/portable_float_text.h"

namespace quillden {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The exponent a prefix stands for, or 0 for a character that is none.
int PrefixExponent(char c) {
  switch (c) {
    case 'k':
      return 3;
    case 'M':
      return 6;
    case 'm':
      return -3;
    case 'u':
      return -6;
    case 'n':
      return -9;
    case 'p':
      return -12;
    default:
      return 0;
  }
}

// "4k7" -> "4.7E3", "2.2M" -> "2.2E6", "-20k" -> "-20.E3"; nullopt when `text` is not a number
// with a prefix.
std::optional<std::string> WithoutPrefix(std::string_view text) {
  std::size_t i = 0;
  std::string sign;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++];
  const std::size_t wholeStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::string_view whole = text.substr(wholeStart, i - wholeStart);
  std::string_view fraction;
  bool point = false;
  if (i < text.size() && text[i] == '.') {
    point = true;
    const std::size_t start = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fraction = text.substr(start, i - start);
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (i >= text.size()) return std::nullopt;
  const int exponent = PrefixExponent(text[i]);
  if (exponent == 0) return std::nullopt;
  const std::string_view after = text.substr(i + 1);
  for (char c : after) {
    if (!IsDigit(c)) return std::nullopt;
  }
  // Digits after the prefix are the fraction, so they can not follow a point as well.
  if (!after.empty()) {
    if (point) return std::nullopt;
    fraction = after;
  }
  return sign + std::string(whole) + "." + std::string(fraction) + "E" + std::to_string(exponent);
}

// Whether `text`, a decimal of `count` digits making `digits` x 10^exponent (with at most one
// point and no exponent part where `plain`), is exactly what ShortestText writes for the float it
// is read to, so that it can be copied as it stands. That writes the shortest decimal that reads
// back to the float; one of at most six digits, with at most 12 after the point, is that decimal
// (see TypedFloatText), and the form is then std::to_chars's: no sign, no leading zero but the one
// before a point, no trailing zero after one, and the plain form only where it is no longer than
// the exponent form: whole numbers of up to five digits, and at most two zeros after "0." (three
// before two digits or more).
bool AsShortestWrites(std::string_view text, std::uint64_t digits, std::ptrdiff_t count,
                      std::ptrdiff_t exponent, bool point, bool plain) {
  constexpr std::uint64_t kMaxDigits = 999999;
  if (!plain || digits > kMaxDigits || !IsDigit(text.front())) return false;
  if (!point) return text.size() <= 5 && (text.front() != '0' || text.size() == 1);
  const char lastChar = text.back();
  if (lastChar == '0' || lastChar == '.' || exponent < -12) return false;
  if (text.front() != '0') return true;
  if (text[1] != '.') return false;
  // 0.000ddd: `count` counts the leading 0, the zeros after the point and the significant digits.
  const int significant = 1 + (digits >= 10) + (digits >= 100) + (digits >= 1000) +
                          (digits >= 10000) + (digits >= 100000);
  const std::ptrdiff_t zeros = count - 1 - significant;
  return zeros <= 2 + (significant > 1 ? 1 : 0);
}

// A decimal whose digits make a whole number up to 2^53 and whose exponent (the point included)
// lies within 10^-22 and 10^22: both the digits and the power of ten are exact doubles, so one
// product or quotient, rounded once, is the correctly rounded value that std::from_chars gives.
// False for any other text, which from_chars then reads. `typed` receives the digits and the
// exponent. (A plain double and a flag: an optional's flag, stored as a byte and read back within
// a word, would stall the caller.)
bool ExactShortDecimal(std::string_view text, double& result, TypedDecimal& typed) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::uint64_t kMaxExact = std::uint64_t{1} << 53;
  constexpr std::ptrdiff_t kMaxDigits = 19;  // no overflow in 64 bits
  const char* p = text.data();
  const char* const last = p + text.size();
  const bool negative = p != last && *p == '-';
  if (p != last && (*p == '-' || *p == '+')) ++p;
  std::uint64_t digits = 0;
  std::ptrdiff_t count = 0, exponent = 0;
  bool point = false;
  // The digits before the point, then those after it: each loop's step does no more than add a
  // digit.
  const char* const wholeStart = p;
  for (; p != last; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit >= 10) break;
    digits = digits * 10 + digit;
  }
  count = p - wholeStart;
  if (p != last && *p == '.') {
    point = true;
    const char* const fractionStart = ++p;
    for (; p != last; ++p) {
      const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
      if (digit >= 10) break;
      digits = digits * 10 + digit;
    }
    exponent = fractionStart - p;
    count += p - fractionStart;
  }
  if (count == 0 || count > kMaxDigits || digits > kMaxExact) return false;
  const bool plain = p == last;
  if (p != last && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool negativeExponent = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+')) ++p;
    if (p == last || last - p > 3) return false;
    int given = 0;
    for (; p != last && IsDigit(*p); ++p) given = given * 10 + (*p - '0');
    exponent += negativeExponent ? -given : given;
  }
  if (p != last || exponent < -22 || exponent > 22) return false;
  double value = static_cast<double>(digits);
  value = exponent < 0 ? value / kPowers[-exponent] : value * kPowers[exponent];
  typed = TypedDecimal{digits, static_cast<int>(exponent), negative};
  if (AsShortestWrites(text, digits, count, exponent, point, plain)) {
    typed.written = text.data();
    typed.writtenLength = static_cast<std::uint8_t>(text.size());
    typed.floatBits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
  }
  result = negative ? -value : value;
  return true;
}

}  // namespace

std::optional<NumericResult> ReadPlainDecimal(std::string_view text, TypedDecimal* typed) {
  TypedDecimal decimal;
  if (typed != nullptr) *typed = decimal;
  if (text.empty()) return std::nullopt;
  if (double exact; ExactShortDecimal(text, exact, decimal)) {
    if (typed != nullptr) *typed = decimal;
    return NumericResult{exact, false};
  }
  // from_chars takes no plus sign; after a digit or a point it reads no "inf" or "nan", which
  // NumericValue reads as 0.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  const char* last = text.data() + text.size();
  const char* start = text[0] == '-' ? first + 1 : first;
  if (start == last || !(IsDigit(*start) || *start == '.')) return std::nullopt;
  double value = 0;
#ifdef QUILLDEN_NO_FLOAT_CHARCONV
  const auto [end, error] = PortableReadDecimal(first, last, value);
#else
  const auto [end, error] = std::from_chars(first, last, value);
#endif
  // Beyond the double range either way: NumericValue tells overflow from underflow.
  if (error != std::errc() || end != last) return std::nullopt;
  return NumericResult{value, false};
}

std::optional<NumericResult> ReadEntryValue(std::string_view text, std::string& error,
                                            TypedDecimal* typed) {
  // A plain decimal is a line the line input passes as it stands. The short ones first, the
  // result built in place: a copy of the one ReadPlainDecimal returns would wait for its stores,
  // and so would a copy of the decimal.
  TypedDecimal scratch;
  if (double exact; ExactShortDecimal(text, exact, typed != nullptr ? *typed : scratch)) {
    return NumericResult{exact, false};
  }
  if (const auto plain = ReadPlainDecimal(text, typed)) return plain;
  const std::optional<std::string> line = AcceptTypedLine(text);
  if (!line) {
    error = "the form answers \"Redo from start\" to a comma, or to text after a closing quote";
    return std::nullopt;
  }
  if (!line->empty() && ((*line)[0] == 'M' || (*line)[0] == 'm')) {
    error = "a value can not begin with M";
    return std::nullopt;
  }
  if (const auto plain = ReadPlainDecimal(*line, typed)) return plain;
  if (const auto decimal = WithoutPrefix(*line)) return NumericValue(*decimal);
  return NumericValue(*line);
}

}  // namespace quillden
