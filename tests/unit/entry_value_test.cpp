// Values on the command line: the SI prefixes, the fast reading of plain decimals against
// NumericValue, and the JSON writer's numbers and texts.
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

#include "cli/json_writer.h"
#include "core/text/numeric_value.h"
#include "core/text/shortest_float.h"
#include "core/text/value_text.h"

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

TEST(JsonWriter, NumbersTextsAndNesting) {
  std::string out;
  JsonWriter json(out);
  json.BeginObject()
      .Field("a", 22600.0f)
      .Field("b", 0.1f)
      .Field("c", 0.1)
      .Field("inf", std::numeric_limits<float>::infinity())
      .Field("nan", std::numeric_limits<double>::quiet_NaN())
      .Field("text", "22.6 KΩ \"x\"\\\n")
      .Key("list")
      .BeginArray()
      .Integer(1)
      .Bool(false)
      .BeginObject()
      .EndObject()
      .Null()
      .EndArray()
      .EndObject();
  EXPECT_EQ(out,
            "{\"a\":22600,\"b\":0.1,\"c\":0.1,\"inf\":null,\"nan\":null,"
            "\"text\":\"22.6 KΩ \\\"x\\\"\\\\\\u000a\",\"list\":[1,false,{},null]}");
}

// Every float written reads back to itself.
TEST(JsonWriter, ShortestFloatsReadBack) {
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    std::string out;
    JsonWriter(out).Number(value);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::strtof(out.c_str(), nullptr)),
              std::bit_cast<std::uint32_t>(value))
        << out;
  }
}

}  // namespace
}  // namespace quillden

namespace quillden {
namespace {

// The whole-number shortcut writes what std::to_chars writes: every whole float up to 2^20, the
// round numbers (where the exponent form can be shorter) and a sample up to 2^24, either sign.
TEST(ShortestText, WholeFloatsAsToCharsWritesThem) {
  const auto expectSame = [](float value) {
    char fast[kShortestTextMax], reference[kShortestTextMax];
    char* fastEnd = WholeFloatText(fast, value);
    ASSERT_NE(fastEnd, nullptr) << value;
    char* referenceEnd = std::to_chars(reference, reference + sizeof reference, value).ptr;
    ASSERT_EQ(std::string(fast, fastEnd), std::string(reference, referenceEnd));
  };
  for (int n = 0; n <= (1 << 20); ++n) expectSame(static_cast<float>(n));
  for (int digit = 1; digit <= 9; ++digit) {
    for (int scale = 1; scale <= 10000000; scale *= 10) {
      for (int tail : {0, 1, 10, 100, 25, 250}) {
        const long long n = static_cast<long long>(digit) * scale + tail;
        if (n >= (1 << 24)) continue;
        expectSame(static_cast<float>(n));
        expectSame(-static_cast<float>(n));
      }
    }
  }
  std::mt19937 random(3);
  for (int i = 0; i < 100000; ++i) expectSame(static_cast<float>(random() % (1 << 24)));
  expectSame(-0.0f);
  // Not whole, or too large to be sure of: left to to_chars.
  char buffer[kShortestTextMax];
  for (float value : {0.5f, 16777216.0f, 1e20f, -1e30f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(WholeFloatText(buffer, value), nullptr) << value;
  }
}

}  // namespace
}  // namespace quillden

namespace quillden {
namespace {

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

std::string ToCharsText(float value) {
  char buffer[kShortestTextMax];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void ExpectAsToChars(float value) {
  char buffer[kShortestTextMax];
  ASSERT_EQ(std::string(buffer, ShortestFloatText(buffer, value)), ToCharsText(value))
      << std::bit_cast<std::uint32_t>(value);
}

// The float writer writes what std::to_chars writes (bench/shortest_float_check compares every
// float): a sample of bit patterns, and the edges of its cases.
TEST(ShortestText, FloatsAsToCharsWritesThem) {
  std::mt19937 random(7);
  for (int i = 0; i < 300000; ++i) ExpectAsToChars(std::bit_cast<float>(std::uint32_t(random())));
  // Subnormals, the smallest normals, the largest float, infinities and NaN.
  for (std::uint32_t bits = 0; bits < 3000; ++bits) ExpectAsToChars(std::bit_cast<float>(bits));
  for (const std::uint32_t bits : {0x007FFFFFu, 0x00800000u, 0x00800001u, 0x7F7FFFFFu, 0x7F800000u,
                                   0xFF800000u, 0x7FC00000u, 0x80000000u}) {
    ExpectAsToChars(std::bit_cast<float>(bits));
    ExpectAsToChars(-std::bit_cast<float>(bits));
  }
  // Powers of two (where the interval below is narrower) and of ten, with their neighbours; and
  // decimals of one to nine digits at every exponent, where the plain form gives way to the
  // exponent form, whole numbers beyond 2^24 written in full included.
  const auto withNeighbours = [](float value) {
    ExpectAsToChars(value);
    ExpectAsToChars(std::nextafter(value, 0.0f));
    ExpectAsToChars(std::nextafter(value, std::numeric_limits<float>::infinity()));
    ExpectAsToChars(-value);
  };
  for (int e = -149; e <= 127; ++e) withNeighbours(std::ldexp(1.0f, e));
  for (int e = -45; e <= 38; ++e) {
    for (const char* digits : {"1", "12", "123", "1234", "12345", "123456", "1234567", "12345678",
                               "123456789", "5", "25", "999999", "9999999"}) {
      const std::string text = std::string(digits) + "e" + std::to_string(e);
      withNeighbours(std::strtof(text.c_str(), nullptr));
    }
  }
}

}  // namespace
}  // namespace quillden

namespace quillden {
namespace {

// A float read from a short decimal is written from that decimal as std::to_chars writes the
// float (bench/shortest_float_check compares every such decimal); any other float, or a decimal
// beyond the bounds, is left to the search.
TEST(ShortestText, TypedDecimalsAsToCharsWritesTheirFloats) {
  std::mt19937 random(13);
  int written = 0;
  for (int i = 0; i < 300000; ++i) {
    const auto digits = static_cast<std::uint32_t>(random() % (kMaxTypedDigits + 1));
    const int exponent = static_cast<int>(random() % 25) - 12;
    const bool negative = random() % 2 == 0;
    const std::string text =
        (negative ? "-" : "") + std::to_string(digits) + "e" + std::to_string(exponent);
    const auto value = static_cast<float>(std::strtod(text.c_str(), nullptr));
    char buffer[kShortestTextMax];
    const char* start = buffer;
    const char* end = TypedFloatText(buffer, value, negative, digits, exponent);
    if (end == nullptr) {
      // Only zero and sizes of 2^24 or more are left out.
      EXPECT_TRUE(digits == 0 || std::fabs(value) >= 16777216.0f) << text;
      continue;
    }
    ++written;
    ASSERT_EQ(std::string(start, end), ToCharsText(value)) << text;
  }
  EXPECT_GT(written, 150000);
  char buffer[kShortestTextMax];
  // A value changed after it was read (a lowest frequency raised to 60), its neighbour, a decimal
  // of seven digits or beyond 10^12.
  EXPECT_EQ(TypedFloatText(buffer, 60.0f, false, 20, 0), nullptr);
  EXPECT_EQ(TypedFloatText(buffer, std::nextafter(0.1f, 1.0f), false, 1, -1), nullptr);
  EXPECT_EQ(TypedFloatText(buffer, -0.1f, false, 1, -1), nullptr);
  EXPECT_EQ(TypedFloatText(buffer, 1234567.0f, false, 1234567, 0), nullptr);
  EXPECT_EQ(TypedFloatText(buffer, 1e-13f, false, 1, -13), nullptr);
  const char* end = TypedFloatText(buffer, -0.5f, true, 5, -1);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(buffer), end), "-0.5");
}

}  // namespace
}  // namespace quillden

namespace quillden {
namespace {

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
