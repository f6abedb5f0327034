// Text from outside made UTF-8 (well-formed characters kept, every other byte shown as \xHH) and
// made visible (control characters shown as \xHH, everything else kept).
#include "core/text/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quillden {
namespace {

TEST(WellFormedUtf8, KeepsCharactersAndQuotesEveryOtherByte) {
  struct Case {
    const char* given;
    const char* written;
  };
  const Case cases[] = {
      {"10k", "10k"},
      {"a\\xFFb", "a\\xFFb"},  // a backslash as typed stays as it is
      {"\xCE\xA9", "\xCE\xA9"},
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},              // U+20AC
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},      // U+1F600
      {"\xED\x9F\xBF", "\xED\x9F\xBF"},              // U+D7FF, below the surrogates
      {"\xEE\x80\x80", "\xEE\x80\x80"},              // U+E000, above them
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},      // U+10FFFF, the last
      {"\xC2\x80", "\xC2\x80"},                      // U+0080, the first of two bytes
      {"\xE0\xA0\x80", "\xE0\xA0\x80"},              // U+0800, the first of three
      {"\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},      // U+10000, the first of four
      {"1\xFF", "1\\xFF"},                           // no character begins with FF
      {"\xFE\xF5", "\\xFE\\xF5"},                    // nor FE, F5
      {"\x80 \xBF", "\\x80 \\xBF"},                  // continuation bytes alone
      {"\xC0\xAF", "\\xC0\\xAF"},                    // "/" overlong in two bytes
      {"\xC1\xBF", "\\xC1\\xBF"},                    // U+007F overlong
      {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},           // "/" overlong in three
      {"\xE0\x9F\xBF", "\\xE0\\x9F\\xBF"},           // U+07FF overlong in three
      {"\xF0\x80\x80\xAF", "\\xF0\\x80\\x80\\xAF"},  // "/" overlong in four
      {"\xF0\x8F\xBF\xBF", "\\xF0\\x8F\\xBF\\xBF"},  // U+FFFF overlong in four
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // U+D800, a surrogate
      {"\xED\xBF\xBF", "\\xED\\xBF\\xBF"},           // U+DFFF
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // U+110000
      {"\xE2\x82", "\\xE2\\x82"},                    // broken off at the end
      {"\xE2\x82"
       "A",
       "\\xE2\\x82"
       "A"},  // broken off by a character
      {"\xF0\x9F\x98"
       "\xCE\xA9",
       "\\xF0\\x9F\\x98\xCE\xA9"},  // the next character kept whole
  };
  for (const Case& c : cases) EXPECT_EQ(WellFormedUtf8(c.given), c.written) << c.written;
}

TEST(VisibleText, ShowsControlCharactersAndKeepsTheRest) {
  struct Case {
    std::string given;
    const char* shown;
  };
  const Case cases[] = {
      {"10k", "10k"},
      {"10k\x1b[31m", "10k\\x1B[31m"},  // ESC: a terminal would take what follows as a command
      {std::string("1\0"
                   "2",
                   3),
       "1\\x002"},  // NUL
      {"\t\r\n\x1f", "\\x09\\x0D\\x0A\\x1F"},
      {" ~\x7f", " ~\\x7F"},  // the printable ends kept, DEL shown
      {"\xc2\x80\xc2\x9b\xc2\x9f", "\\xC2\\x80\\xC2\\x9B\\xC2\\x9F"},  // C1, CSI among them
      {"\xc2\xa0\xc2\xb5\xce\xa9",
       "\xc2\xa0\xc2\xb5\xce\xa9"},  // NBSP, micro, omega: shown as they are
      {"\xc2", "\xc2"},              // not UTF-8: left to WellFormedUtf8
      {"\xff\x80", "\xff\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleText(c.given), c.shown) << c.shown;
  EXPECT_EQ(QuotedText("a\x1b"), "'a\\x1B'");
}

}  // namespace
}  // namespace quillden
