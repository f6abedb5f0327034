#include "support/harness.h"

#include <cstdio>

#include "core/text/cp437.h"

namespace quillden::testing {

ScreenBuilder& ScreenBuilder::Put(int row, int column, std::string_view utf8, int foreground,
                                  int background) {
  std::size_t pos = 0;
  int c = column;
  while (pos < utf8.size() && c <= 80) {
    const char32_t ch = DecodeUtf8(utf8, pos);
    text_[At(row, c)] = ch;
    fg_[At(row, c)] = foreground, bg_[At(row, c)] = background;
    ++c;
  }
  return *this;
}

ScreenBuilder& ScreenBuilder::ScrollWindow(int lastRow, int count, int foreground, int background) {
  for (int n = 0; n < count; ++n) {
    for (int r = 1; r < lastRow; ++r) {
      for (int c = 1; c <= 80; ++c) {
        text_[At(r, c)] = text_[At(r + 1, c)];
        fg_[At(r, c)] = fg_[At(r + 1, c)], bg_[At(r, c)] = bg_[At(r + 1, c)];
      }
    }
    Fill(lastRow, lastRow, foreground, background);
  }
  return *this;
}

std::string ScreenBuilder::Text() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    for (int c = 1; c <= 80; ++c) AppendUtf8(out, text_[At(r, c)]);
    out += '\n';
  }
  return out;
}

std::string ScreenBuilder::Attributes() const {
  std::string out;
  char item[8];
  for (int r = 1; r <= rows_; ++r) {
    for (int c = 1; c <= 80; ++c) {
      std::snprintf(item, sizeof item, "%x%x ", fg_[At(r, c)], bg_[At(r, c)]);
      out += item;
    }
    out += '\n';
  }
  return out;
}

::testing::AssertionResult SameScreen(const std::string& expected, const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  std::size_t e = 0, a = 0;
  for (int row = 1; e < expected.size() || a < actual.size(); ++row) {
    const std::size_t eEnd = expected.find('\n', e), aEnd = actual.find('\n', a);
    const std::string eLine = e < expected.size() ? expected.substr(e, eEnd - e) : "";
    const std::string aLine = a < actual.size() ? actual.substr(a, aEnd - a) : "";
    if (eLine != aLine) {
      failure << "\nrow " << row << "\n  expected: [" << eLine << "]\n  actual:   [" << aLine
              << "]";
    }
    e = eEnd == std::string::npos ? expected.size() : eEnd + 1;
    a = aEnd == std::string::npos ? actual.size() : aEnd + 1;
  }
  return failure;
}

}  // namespace quillden::testing
