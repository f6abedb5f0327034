#include "core/text/value_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>
#include <utility>

#include "core/text/portable_float_text.h"
#include "core/text/utf8_text.h"

namespace quillden {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A multiplier and the power of ten it stands for; "meg" is SPICE's mega, which its case-blind
// reading gives in every case.
struct Multiplier {
  std::string_view text;
  int exponent;
};
constexpr Multiplier kMultipliers[] = {
    {"meg", 6},
    {"Meg", 6},
    {"MEG", 6},
    {"p", -12},
    {"n", -9},
    {"u", -6},
    {"\xC2\xB5", -6} /* µ micro sign */,
    {"\xCE\xBC", -6} /* μ mu */,
    {"m", -3},
    {"k", 3},
    {"K", 3},
    {"M", 6},
    {"G", 9},
};

// The units a value may end in, each with its quantity.
struct UnitName {
  std::string_view text;
  Quantity quantity;
};
constexpr UnitName kUnits[] = {
    {"\xCE\xA9", Quantity::Ohms} /* Ω omega */,
    {"\xE2\x84\xA6", Quantity::Ohms} /* Ω ohm sign */,
    {"ohm", Quantity::Ohms},
    {"Hz", Quantity::Hertz},
    {"V/us", Quantity::VoltsPerMicrosecond},
    {"V/\xC2\xB5s", Quantity::VoltsPerMicrosecond},
    {"V/\xCE\xBCs", Quantity::VoltsPerMicrosecond},
    {"V/\xE2\x88\x9AHz", Quantity::VoltsPerRootHertz} /* V/√Hz */,
    {"V/rtHz", Quantity::VoltsPerRootHertz},
    {"A/\xE2\x88\x9AHz", Quantity::AmperesPerRootHertz} /* A/√Hz */,
    {"A/rtHz", Quantity::AmperesPerRootHertz},
    {"V", Quantity::Volts},
    {"A", Quantity::Amperes},
    {"F", Quantity::Farads},
    {"%", Quantity::Percent},
    {"\xC2\xB0"
     "C",
     Quantity::Celsius} /* °C */,
};

// The unit a whole text names, or nullopt; `Ratio` for the empty text.
std::optional<Quantity> UnitNamed(std::string_view text) {
  if (text.empty()) return Quantity::Ratio;
  for (const UnitName& unit : kUnits) {
    if (text == unit.text) return unit.quantity;
  }
  return std::nullopt;
}

// A text read by the grammar: its number as its digits times a power of ten (4k7 -> 47 x 10^2),
// and the quantity its unit names (Ratio where it names none).
struct ParsedValue {
  bool negative = false;
  std::string digits;  // those before the point, then those after it
  long exponent = 0;
  Quantity unit = Quantity::Ratio;

  // The number as NumericValue reads it, "47E2".
  std::string Decimal() const {
    return (negative ? "-" : "") + digits + "E" + std::to_string(exponent);
  }
};

std::size_t Digits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// The exponent's digits, held within `bound` either way. The digits of a text of n characters
// make a whole number below 10^n, so with the bound at n + 400 an exponent beyond it puts any of
// its numbers beyond 10^400 or below 10^-400, as the exponent itself would.
long ExponentValue(std::string_view digits, bool negative, long bound) {
  long value = 0;
  for (char c : digits) value = std::min(value * 10 + (c - '0'), bound);
  return negative ? -value : value;
}

long ExponentBound(std::string_view text) {
  return static_cast<long>(text.size()) + 400;
}

ParsedValue Decimal(std::string_view sign, std::string_view whole, std::string_view fraction,
                    long exponent, Quantity unit) {
  return ParsedValue{sign == "-", std::string(whole) + std::string(fraction),
                     exponent - static_cast<long>(fraction.size()), unit};
}

// A number, at most one multiplier, a unit: [-+] digits [. digits] [E|D [-+] digits]
// [multiplier] [unit]; R counts as a multiplier of 1 that names ohms.
std::optional<ParsedValue> ParseSuffixed(std::string_view text) {
  std::size_t i = 0;
  const std::string_view sign =
      text.substr(0, text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1);
  i = sign.size();
  const std::size_t wholeEnd = Digits(text, i);
  const std::string_view whole = text.substr(i, wholeEnd - i);
  i = wholeEnd;
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionEnd = Digits(text, i + 1);
    fraction = text.substr(i + 1, fractionEnd - i - 1);
    i = fractionEnd;
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    const bool negative = j < text.size() && text[j] == '-';
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    const std::size_t digitsEnd = Digits(text, j);
    if (digitsEnd == j) return std::nullopt;
    exponent = ExponentValue(text.substr(j, digitsEnd - j), negative, ExponentBound(text));
    i = digitsEnd;
  }
  const std::string_view rest = text.substr(i);
  // No multiplier, one of them, or R; then a unit or nothing.
  if (const auto unit = UnitNamed(rest)) return Decimal(sign, whole, fraction, exponent, *unit);
  for (const Multiplier& m : kMultipliers) {
    if (rest.substr(0, m.text.size()) != m.text) continue;
    if (const auto unit = UnitNamed(rest.substr(m.text.size()))) {
      return Decimal(sign, whole, fraction, exponent + m.exponent, *unit);
    }
  }
  if (!rest.empty() && rest[0] == 'R') {
    const auto unit = UnitNamed(rest.substr(1));
    if (unit == Quantity::Ratio || unit == Quantity::Ohms) {
      return Decimal(sign, whole, fraction, exponent, Quantity::Ohms);
    }
  }
  return std::nullopt;
}

// A multiplier in place of the point: [-+] digits letter digits [unit], as parts are marked
// (4k7, 2M2, 4n7; 1R5 and R47 for ohms).
std::optional<ParsedValue> ParseMarked(std::string_view text) {
  const std::string_view sign =
      text.substr(0, text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1);
  const std::size_t wholeEnd = Digits(text, sign.size());
  const std::string_view whole = text.substr(sign.size(), wholeEnd - sign.size());
  const std::string_view rest = text.substr(wholeEnd);
  const auto marked = [&](std::string_view letter, int exponent,
                          bool ohms) -> std::optional<ParsedValue> {
    if (rest.substr(0, letter.size()) != letter) return std::nullopt;
    const std::size_t fractionStart = wholeEnd + letter.size();
    const std::size_t fractionEnd = Digits(text, fractionStart);
    if (fractionEnd == fractionStart) return std::nullopt;
    const auto unit = UnitNamed(text.substr(fractionEnd));
    if (!unit || (ohms && unit != Quantity::Ratio && unit != Quantity::Ohms)) return std::nullopt;
    const std::string_view fraction = text.substr(fractionStart, fractionEnd - fractionStart);
    return Decimal(sign, whole, fraction, exponent, ohms ? Quantity::Ohms : *unit);
  };
  if (const auto ohms = marked("R", 0, true)) return ohms;
  if (whole.empty()) return std::nullopt;
  for (const Multiplier& m : kMultipliers) {
    if (m.text.size() == 3) continue;  // meg only after a number
    if (const auto value = marked(m.text, m.exponent, false)) return value;
  }
  return std::nullopt;
}

// A text quoted in a message, cut to a readable length (at a character's start).
std::string Quoted(std::string_view text) {
  constexpr std::size_t kMost = 40;
  if (text.size() <= kMost) return QuotedText(text);
  std::size_t cut = kMost;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return QuotedText(std::string(text.substr(0, cut)) + "...");
}

// How a quantity's values are named, and the units they may end in.
struct QuantityName {
  const char* name;
  const char* units;  // "" for none
};
QuantityName NameOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::Ratio:
      return {"a ratio without a unit", ""};
    case Quantity::Ohms:
      return {"ohms", "Ω or ohm"};
    case Quantity::Hertz:
      return {"hertz", "Hz"};
    case Quantity::Volts:
      return {"volts", "V"};
    case Quantity::Farads:
      return {"farads", "F"};
    case Quantity::Percent:
      return {"percent", "%"};
    case Quantity::VoltsPerMicrosecond:
      return {"volts a microsecond", "V/us"};
    case Quantity::Amperes:
      return {"amperes", "A"};
    case Quantity::VoltsPerRootHertz:
      return {"volts per root hertz", "V/\xE2\x88\x9AHz or V/rtHz"};
    case Quantity::AmperesPerRootHertz:
      return {"amperes per root hertz", "A/\xE2\x88\x9AHz or A/rtHz"};
    case Quantity::Celsius:
      return {"degrees Celsius",
              "\xC2\xB0"
              "C"};
  }
  return {"", ""};  // not reached: every quantity has its case above
}

// "'4.7.1k' is not a value: a number, at most one multiplier (p n u µ m k K M G meg, or in
// place of the point: 4k7, 1R5) and Ω or ohm if wanted".
std::string NotAValue(std::string_view text, Quantity quantity) {
  const QuantityName q = NameOf(quantity);
  std::string message = Quoted(text) +
                        " is not a value: a number, at most one multiplier (p n u µ m k K M G "
                        "meg, or in place of the point: 4k7";
  message += quantity == Quantity::Ohms ? ", 1R5)" : ")";
  if (*q.units != '\0') message += std::string(" and ") + q.units + " if wanted";
  return message;
}

std::string WrongUnit(std::string_view text, Quantity given, Quantity wanted) {
  const QuantityName g = NameOf(given), w = NameOf(wanted);
  return Quoted(text) + " is in " + g.name + ", where this value is " +
         (wanted == Quantity::Ratio ? std::string(w.name)
                                    : std::string("in ") + w.name + " (" + w.units + ")");
}

// "&H" or "&O" and digits of that base, nothing else.
bool IsRadixInteger(std::string_view text) {
  if (text.size() < 3 || text[0] != '&') return false;
  const char kind = text[1];
  const bool hex = kind == 'H' || kind == 'h';
  if (!hex && kind != 'O' && kind != 'o') return false;
  for (char c : text.substr(2)) {
    const bool digit = hex ? (IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
                           : (c >= '0' && c <= '7');
    if (!digit) return false;
  }
  return true;
}

// A decimal whose digits make a whole number up to 2^53 and whose exponent (the point included)
// lies within 10^-22 and 10^22: both the digits and the power of ten are exact doubles, so one
// product or quotient, rounded once, is the correctly rounded value that std::from_chars gives.
// False for any other text, which from_chars then reads.
bool ExactShortDecimal(std::string_view text, double& result) {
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
  result = negative ? -value : value;
  return true;
}

}  // namespace

std::optional<NumericResult> ReadPlainDecimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (double exact; ExactShortDecimal(text, exact)) return NumericResult{exact, false};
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

namespace {

// A text that is no plain decimal, as the grammar reads it: nothing (the form's empty entry), an
// "&H" or "&O" integer (`radix`, as it stands) or a number (`number`); nullopt, with `error` set,
// for a text it refuses.
struct Reading {
  bool empty = false;
  std::string_view radix;
  ParsedValue number;
};
std::optional<Reading> ReadGrammar(std::string_view text, Quantity quantity, std::string& error) {
  if (text.find(',') != std::string_view::npos) {
    error = Quoted(text) + " holds a comma, which no value can";
    return std::nullopt;
  }
  // A batch's field has had its quotes taken off; a quote left in a value is none of it.
  if (text.find('"') != std::string_view::npos) {
    error = Quoted(text) + " holds a quote, which no value can";
    return std::nullopt;
  }
  std::string_view value = text;
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (value.empty()) return Reading{true, {}, {}};
  if (value[0] == 'M' || value[0] == 'm') {
    // At the form, that letter goes back to the menu.
    error = Quoted(value) + ": a value can not begin with " + value[0];
    return std::nullopt;
  }
  if (IsRadixInteger(value)) return Reading{false, value, {}};
  std::optional<ParsedValue> parsed = ParseSuffixed(value);
  if (!parsed) parsed = ParseMarked(value);
  if (!parsed) {
    error = NotAValue(value, quantity);
    return std::nullopt;
  }
  if (parsed->unit != quantity && parsed->unit != Quantity::Ratio) {
    error = WrongUnit(value, parsed->unit, quantity);
    return std::nullopt;
  }
  return Reading{false, {}, *std::move(parsed)};
}

// An "&H" or "&O" integer's value, where it is at most `most`.
std::optional<std::uint64_t> RadixCount(std::string_view text, std::uint64_t most) {
  const std::uint64_t base = text[1] == 'H' || text[1] == 'h' ? 16 : 8;
  std::uint64_t count = 0;
  for (const char c : text.substr(2)) {
    const std::uint64_t digit = IsDigit(c) ? static_cast<std::uint64_t>(c - '0')
                                : c >= 'a' ? static_cast<std::uint64_t>(c - 'a' + 10)
                                           : static_cast<std::uint64_t>(c - 'A' + 10);
    if (digit > most || count > (most - digit) / base) return std::nullopt;
    count = count * base + digit;
  }
  return count;
}

// A number's value, where it is a whole number of at most `most`, worked out exactly from its
// digits.
std::optional<std::uint64_t> WholeCount(const ParsedValue& number, std::uint64_t most) {
  std::string_view digits = number.digits;
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  if (digits.empty()) return 0;  // -0 too
  if (number.negative) return std::nullopt;
  long exponent = number.exponent;
  while (digits.back() == '0') digits.remove_suffix(1), ++exponent;
  if (exponent < 0) return std::nullopt;  // a fraction is left
  std::uint64_t count = 0;
  for (const char c : digits) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (digit > most || count > (most - digit) / 10) return std::nullopt;
    count = count * 10 + digit;
  }
  for (long k = 0; k < exponent; ++k) {
    if (count > most / 10) return std::nullopt;
    count *= 10;
  }
  return count;
}

}  // namespace

std::optional<NumericResult> ReadEntryValue(std::string_view text, Quantity quantity,
                                            std::string& error) {
  if (const auto plain = ReadPlainDecimal(text)) return plain;
  const auto reading = ReadGrammar(text, quantity, error);
  if (!reading) return std::nullopt;
  if (reading->empty) return NumericResult{0, false};
  if (!reading->radix.empty()) return NumericValue(reading->radix);
  return NumericValue(reading->number.Decimal());
}

std::optional<std::uint64_t> ReadCount(std::string_view text, std::uint64_t most) {
  std::string error;
  const auto reading = ReadGrammar(text, Quantity::Ratio, error);
  if (!reading || reading->empty) return std::nullopt;
  if (!reading->radix.empty()) return RadixCount(reading->radix, most);
  return WholeCount(reading->number, most);
}

}  // namespace quillden
