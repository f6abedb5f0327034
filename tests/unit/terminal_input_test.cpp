// Typed bytes made characters, as the terminal device reads them: UTF-8 and its
// resynchronisation after bytes that are no character, the locale's reading elsewhere; and the
// keypad's keys in application mode.
#include "devices/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace quillden {
namespace {

std::u32string Typed(std::string_view bytes, bool utf8 = true) {
  TypedText typed(utf8);
  std::u32string out;
  for (char byte : bytes) {
    if (auto character = typed.Take(static_cast<unsigned char>(byte))) out += *character;
  }
  return out;
}

// A scalar value as UTF-8, written out from the encoding's definition.
std::string Encoded(char32_t c) {
  std::string out;
  const auto byte = [&](unsigned value) { out += static_cast<char>(value); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
  return out;
}

// LC_CTYPE for one test, put back after it.
class CharacterSet {
 public:
  explicit CharacterSet(const char* name) : before_(std::setlocale(LC_CTYPE, nullptr)) {
    set_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~CharacterSet() { std::setlocale(LC_CTYPE, before_.c_str()); }
  CharacterSet(const CharacterSet&) = delete;
  CharacterSet& operator=(const CharacterSet&) = delete;
  bool Set() const { return set_; }

 private:
  std::string before_;
  bool set_ = false;
};

TEST(TypedText, DropsWhatIsNoCharacterAndKeepsTheKeyAfterIt) {
  const struct {
    std::string_view bytes;
    std::u32string_view typed;
  } cases[] = {
      {"Z\xFFY", U"ZY"},
      {"7\xFF"
       "89",
       U"789"},
      // A Latin-1 terminal's é before a digit or ENTER: a lead byte broken off by the key.
      {"\xE9"
       "5",
       U"5"},
      {"\xC3"
       "6",
       U"6"},
      {"\xE9\r", U"\r"},
      {"\xE9\x1b", U"\x1b"},
      // Whole characters.
      {"\xC3\xA9", U"\u00e9"},
      {"\xCE\xA9", U"\u03a9"},
      {"\xE2\x95\x94\xE2\x82\xAC", U"\u2554\u20ac"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"\xEF\xBF\xBF", U"\uFFFF"},
      // Overlong forms, surrogates, beyond U+10FFFF, the old five-byte form: nothing.
      {"\xC0\xAFx", U"x"},
      {"\xC1\xBFx", U"x"},
      {"\xE0\x80\xAFx", U"x"},
      {"\xE0\x9F\xBFx", U"x"},
      {"\xF0\x8F\xBF\xBFx", U"x"},
      {"\xED\xA0\x80x", U"x"},
      {"\xED\xBF\xBFx", U"x"},
      {"\xF4\x90\x80\x80x", U"x"},
      {"\xF5\x80\x80\x80x", U"x"},
      {"\xF8\x88\x80\x80\x80x", U"x"},
      // Cut short by another lead byte, by a character, or stray continuation bytes.
      {"\xC3\xC3\xA9", U"\u00e9"},
      {"\xF0\x9F\x98\xE2\x82\xAC", U"\u20ac"},
      {"a\xE2\x82"
       "b\xE2\x82\xAC",
       U"ab\u20ac"},
      {"\x80\xBF\x80x", U"x"},
      // The Unicode standard's example of maximal subparts (its table 3-8), every one dropped.
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", U"abcd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Typed(c.bytes), c.typed) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(TypedText, EveryScalarValueAsTheCLibraryReadsIt) {
  // The encoding written out here and the C library's UTF-8 reader, two independent readings of
  // the standard, agree on every scalar value, and so does the device's reader.
  CharacterSet utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Set());
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string bytes = Encoded(c);
    std::mbstate_t state{};
    wchar_t library = 0;
    ASSERT_EQ(std::mbrtowc(&library, bytes.data(), bytes.size(), &state), c == 0 ? 0 : bytes.size())
        << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(static_cast<char32_t>(library), c);
    ASSERT_EQ(Typed(bytes), std::u32string(1, c)) << std::hex << static_cast<unsigned>(c);
  }
}

// Whether `typed`, written in UTF-8, is `bytes` less some bytes, none of them below 0x80.
bool KeepsEveryAsciiByte(const std::string& bytes, const std::u32string& typed) {
  std::string written;
  for (char32_t c : typed) written += Encoded(c);
  std::size_t next = 0;
  for (char byte : bytes) {
    if (next < written.size() && written[next] == byte) {
      ++next;
    } else if (static_cast<unsigned char>(byte) < 0x80) {
      return false;
    }
  }
  return next == written.size();
}

TEST(TypedText, EveryShortSequenceIsACharacterExactlyWhenTheCLibrarySays) {
  // Every sequence of two bytes, and of three from a three-byte lead: one character where the
  // C library reads one (it is as strict as the standard up to three bytes; beyond, it takes
  // forms the standard does not), else only bytes of it, every one below 0x80 among them.
  CharacterSet utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Set());
  const auto check = [](const std::string& bytes) {
    std::mbstate_t state{};
    wchar_t library = 0;
    const bool whole = std::mbrtowc(&library, bytes.data(), bytes.size(), &state) == bytes.size();
    const std::u32string typed = Typed(bytes);
    if (whole) {
      EXPECT_EQ(typed, std::u32string(1, static_cast<char32_t>(library)))
          << testing::PrintToString(bytes);
    } else {
      EXPECT_TRUE(KeepsEveryAsciiByte(bytes, typed)) << testing::PrintToString(bytes);
    }
    return !testing::Test::HasFailure();
  };
  for (int a = 1; a < 256; ++a) {
    for (int b = 1; b < 256; ++b) {
      ASSERT_TRUE(check(std::string{static_cast<char>(a), static_cast<char>(b)}));
      if (a < 0xE0 || a > 0xEF) continue;
      for (int c = 1; c < 256; ++c) {
        ASSERT_TRUE(
            check(std::string{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)}));
      }
    }
  }
}

TEST(TypedText, ResynchronisesAtTheNextCharacterWhateverCameBefore) {
  // Random strings of whole characters and of junk (stray continuation bytes, bytes no
  // character starts with, sequences cut short): the whole characters come out, in order.
  std::mt19937 random(20260521);
  const auto pick = [&](unsigned low, unsigned high) {
    return std::uniform_int_distribution<unsigned>(low, high)(random);
  };
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    std::u32string expected;
    bool cut = false;  // the junk before ends in a sequence cut short
    for (int token = pick(1, 12); token > 0; --token) {
      switch (pick(0, 3)) {
        case 0: {  // a whole character
          char32_t c = pick(0, 0x10FFFF);
          if (c >= 0xD800 && c <= 0xDFFF) c = pick(0x20, 0x7E);
          if (c == 0) c = 'x';
          bytes += Encoded(c);
          expected += c;
          cut = false;
          break;
        }
        case 1:  // a stray continuation byte, which would go on a sequence cut short
          if (cut) break;
          bytes += static_cast<char>(pick(0x80, 0xBF));
          break;
        case 2: {  // a byte no character starts with
          const unsigned never[] = {0xC0, 0xC1, 0xF5, 0xF6, 0xF7, 0xF8, 0xFC, 0xFE, 0xFF};
          bytes += static_cast<char>(never[pick(0, 8)]);
          cut = false;
          break;
        }
        default: {  // a character of two to four bytes, cut short
          char32_t c = pick(0x80, 0x10FFFF);
          if (c >= 0xD800 && c <= 0xDFFF) c = 0xE9;
          const std::string whole = Encoded(c);
          bytes += whole.substr(0, pick(1, static_cast<unsigned>(whole.size()) - 1));
          cut = true;
          break;
        }
      }
    }
    ASSERT_EQ(Typed(bytes), expected) << testing::PrintToString(bytes);
  }
}

TEST(TypedText, AKeyBetweenDropsACharacterBegun) {
  TypedText typed;
  EXPECT_FALSE(typed.Take(0xC3));
  typed.Drop();
  EXPECT_FALSE(typed.Take(0xA9));  // alone, a continuation byte is nothing
  EXPECT_EQ(typed.Take('7'), U'7');
  EXPECT_FALSE(typed.Take(0xE2));
  EXPECT_FALSE(typed.Take(0x82));
  typed.Drop();
  EXPECT_EQ(typed.Take(0xC3).value_or(0), 0u);
  EXPECT_EQ(typed.Take(0xA9), U'\u00e9');
}

TEST(TypedText, OtherCharacterSetsAsTheLocaleReadsThem) {
  // ASCII ("C"): every other byte is dropped alone, and the key after it kept.
  CharacterSet ascii("C");
  ASSERT_TRUE(ascii.Set());
  EXPECT_EQ(Typed("Z\xFFY", false), U"ZY");
  EXPECT_EQ(Typed("\xE9\r", false), U"\r");
  EXPECT_EQ(Typed("\xC3\xA9"
                  "5",
                  false),
            U"5");
  std::string every;
  std::u32string printable;
  for (int byte = 1; byte < 0x80; ++byte) {
    every += static_cast<char>(byte);
    every += static_cast<char>(0x80 + byte);
    printable += static_cast<char32_t>(byte);
  }
  EXPECT_EQ(Typed(every, false), printable);
}

TEST(KeypadKeys, EveryKeyOfTheKeypadOnceInApplicationMode) {
  // Digits, point, the four operators and Enter: SS3 sequences, each different.
  std::set<std::string> sequences;
  std::string typed;
  for (const KeypadKey& key : kKeypadKeys) {
    const std::string sequence = key.sequence;
    ASSERT_EQ(sequence.size(), 3u);
    EXPECT_EQ(sequence.substr(0, 2), "\x1bO");
    sequences.insert(sequence);
    typed += key.typed;
  }
  EXPECT_EQ(sequences.size(), std::size(kKeypadKeys));
  EXPECT_EQ(typed, "0123456789.+-*/\r");
  // The VT100's keypad: 0 to 9 are p to y, "." is n, Enter is M; xterm adds + - * / as k m j o.
  const std::string letters = "pqrstuvwxynkmjoM";
  for (std::size_t i = 0; i < letters.size(); ++i) {
    EXPECT_EQ(kKeypadKeys[i].sequence[2], letters[i]) << static_cast<int>(kKeypadKeys[i].typed);
  }
}

}  // namespace
}  // namespace quillden
