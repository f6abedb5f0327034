// Values on the command line and in a batch: the SI prefixes, the line input's rules, and the
// fast reading of plain decimals against NumericValue and std::from_chars.
#include "core/text/value_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "core/text/numeric_value.h"
#include "core/text/shortest_float.h"

namespace quillden {
namespace {

double Read(const std::string& text) {
  std::string error;
  const auto number = ReadEntryValue(text, error);
  EXPECT_TRUE(number.has_value()) << text << ": " << error;
  return number ? number->value : -1;
}

// Each prefixed text is the number its plain decimal gives, to the bit.
TEST(EntryValue, PrefixesScaleByTheirPower) {
  struct Case {
    const char* given;
    const char* plain;
  };
  for (const Case& c : {Case{"20k", "20000"}, Case{"4k7", "4700"}, Case{"2.2M", "2200000"},
                        Case{"100m", ".1"}, Case{"47u", "0.000047"}, Case{"10n", "1E-8"},
                        Case{"22p", "22E-12"}, Case{"-4k7", "-4700"}, Case{".5k", "500"},
                        Case{"1M5", "1500000"}, Case{"3.3u", "3.3E-6"}, Case{" 10k ", "10000"}}) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Read(c.given)),
              std::bit_cast<std::uint64_t>(NumericValue(c.plain).value))
        << c.given;
  }
}

// Texts that are no prefixed number are read as the form reads them.
TEST(EntryValue, OtherTextsAsTheFormReadsThem) {
  for (const char* text :
       {"",    "abc",  "1.5k3",    "10kk",   "1e3k",  "12V",    "&H1F",  "&O17", "1D3",
        "1 0", "k",    "+5",       "-.5E-3", "1E400", "1E-400", "7x",    "inf",  "-inf",
        "nan", "+nan", "infinity", "0x10",   "-",     "+",      ".",     "-.",   "1e",
        "1e+", ".e5",  "+-5",      "--5",    "5.",    "0005",   "1E-320"}) {
    std::string error;
    const auto number = ReadEntryValue(text, error);
    ASSERT_TRUE(number.has_value()) << text;
    const NumericResult form = NumericValue(text);
    EXPECT_EQ(number->overflow, form.overflow) << text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(number->value), std::bit_cast<std::uint64_t>(form.value))
        << text;
  }
}

// As the line input takes a typed line: a quoted text up to its quote, blanks around dropped; a
// comma or text after the closing quote is "Redo from start", which the command refuses.
TEST(EntryValue, TakenAsTheLineInputTakesALine) {
  EXPECT_EQ(Read("\"5\""), 5);
  EXPECT_EQ(Read("\"4k7"), 4700);
  EXPECT_EQ(Read("  \t12  "), 12);
  EXPECT_EQ(Read("\" 5\"  "), 5);
  for (const char* text : {"1,000", "\"5\" x", "4k7,"}) {
    std::string error;
    EXPECT_FALSE(ReadEntryValue(text, error).has_value()) << text;
    EXPECT_EQ(error,
              "the form answers \"Redo from start\" to a comma, or to text after a closing quote");
  }
}

TEST(EntryValue, MIsNoValue) {
  for (const char* text : {"M", "m", "Menu", " m5"}) {
    std::string error;
    EXPECT_FALSE(ReadEntryValue(text, error).has_value()) << text;
    EXPECT_EQ(error, "a value can not begin with M");
  }
}

// std::from_chars gives what NumericValue gives for every plain decimal: digits of every length,
// points, exponents, signs, the edges of the double range.
TEST(EntryValue, PlainDecimalsReadAsNumericValueReadsThem) {
  std::mt19937 random(5);
  int fast = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    if (random() % 4 == 0) text += "-+"[random() % 2];
    const int whole = static_cast<int>(random() % 25);
    for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
    if (random() % 2) {
      text += '.';
      const int fraction = static_cast<int>(random() % 25);
      for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 3 == 0) {
      text += "eE"[random() % 2];
      if (random() % 2) text += "-+"[random() % 2];
      text += std::to_string(random() % 420);
    }
    const NumericResult form = NumericValue(text);
    const auto plain = ReadPlainDecimal(text);
    if (!plain) continue;
    ++fast;
    EXPECT_FALSE(form.overflow) << text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(plain->value), std::bit_cast<std::uint64_t>(form.value))
        << text;
  }
  EXPECT_GT(fast, 10000);
}

// What ReadPlainDecimal gave before its exact shortcut: std::from_chars over the whole text.
std::optional<double> FromCharsReading(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  const char* last = text.data() + text.size();
  const char* start = text[0] == '-' ? first + 1 : first;
  if (start == last || !((*start >= '0' && *start <= '9') || *start == '.')) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

// The shortcut for short decimals takes the texts std::from_chars takes, to the same bit: random
// texts of the characters a decimal is made of, and short decimals with exponents around the
// shortcut's limits (15 digits, 10^22).
TEST(EntryValue, ShortDecimalsReadAsFromCharsReadsThem) {
  std::mt19937 random(11);
  const auto expectSame = [](const std::string& text) {
    const auto plain = ReadPlainDecimal(text);
    const auto reference = FromCharsReading(text);
    ASSERT_EQ(plain.has_value(), reference.has_value()) << text;
    if (plain) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(plain->value),
                std::bit_cast<std::uint64_t>(*reference))
          << text;
    }
  };
  constexpr char kAlphabet[] = "0123456789.-+eE";
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 9);
    for (int c = 0; c < length; ++c) text += kAlphabet[random() % (sizeof kAlphabet - 1)];
    expectSame(text);
  }
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    if (random() % 4 == 0) text += "-+"[random() % 2];
    const int digits = 1 + static_cast<int>(random() % 17);
    const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: no point
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 2) {
      text += "eE"[random() % 2];
      if (random() % 2) text += "-+"[random() % 2];
      text += std::to_string(random() % 40);
    }
    expectSame(text);
  }
  for (const char* text : {"0",
                           "-0",
                           "+0",
                           ".5",
                           "-.5",
                           "5.",
                           "+5.",
                           "1e22",
                           "1e23",
                           "1e-22",
                           "1e-23",
                           "999999999999999",
                           "9999999999999999",
                           "0.000000000000000001",
                           "123456789012345e7",
                           "1e0001",
                           "1e",
                           "1e+",
                           "e5",
                           ".",
                           "-",
                           "+-1"}) {
    expectSame(text);
  }
}

// What std::to_chars writes for a float.
std::string ToCharsText(float value) {
  char buffer[kShortestTextMax];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// An entry kept as typed only where it is exactly what std::to_chars writes for its float: random
// plain decimals of every shape (leading and trailing zeros, signs, exponents, up to eight
// digits either side of the point), and a table of the edges.
TEST(EntryValue, TextKeptOnlyWhereItIsTheFloatsShortest) {
  const auto kept = [](const std::string& text) {
    std::string error;
    TypedDecimal typed;
    const auto number = ReadEntryValue(text, error, &typed);
    EXPECT_TRUE(number.has_value()) << text;
    if (!number || typed.written == nullptr) return false;
    const auto value = static_cast<float>(number->value);
    EXPECT_EQ(std::string(typed.written, typed.writtenLength), ToCharsText(value)) << text;
    EXPECT_EQ(typed.floatBits, std::bit_cast<std::uint32_t>(value)) << text;
    return true;
  };
  std::mt19937 random(17);
  int keptCount = 0;
  for (int i = 0; i < 300000; ++i) {
    std::string text;
    if (random() % 8 == 0) text += "-+"[random() % 2];
    const auto digitsOf = [&](int most) {
      std::string digits;
      const int n = static_cast<int>(random() % (most + 1));
      for (int d = 0; d < n; ++d) digits += static_cast<char>('0' + random() % 10);
      return digits;
    };
    text += random() % 3 == 0 ? "0" : digitsOf(8);
    if (random() % 2 == 0)
      text += std::string(".") + (random() % 2 == 0 ? "000" : "") + digitsOf(8);
    if (random() % 10 == 0) text += "e" + std::to_string(static_cast<int>(random() % 11) - 5);
    if (text.find_first_of("0123456789") == std::string::npos) continue;
    keptCount += kept(text) ? 1 : 0;
  }
  EXPECT_GT(keptCount, 30000);
  struct Case {
    const char* text;
    bool kept;
  };
  for (const Case& c :
       {Case{"304.915", true}, {"10", true},      {"0", true},          {"0.5", true},
        {"99999", true},       {"10000", true},   {"0.0018927", true},  {"0.000123", true},
        {"123456.5", false},   {"100000", false}, {"0.0001", false},    {"1.50", false},
        {"01.5", false},       {".5", false},     {"5.", false},        {"+5", false},
        {"-5", false},         {"1e5", false},    {"9.853e+06", false}, {"0.0000", false}}) {
    EXPECT_EQ(kept(c.text), c.kept) << c.text;
  }
}

}  // namespace
}  // namespace quillden
