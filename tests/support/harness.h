// A program session on the headless device, for unit and screen tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/headless/headless_device.h"
#include "screens/session.h"

namespace quillden::testing {

inline std::vector<Key> Keys(std::string_view stream) {
  std::string error;
  auto keys = ParseKeyStream(stream, error);
  EXPECT_TRUE(keys.has_value()) << error;
  return keys.value_or(std::vector<Key>{});
}

// A console and session whose keys come from `stream` (key-file syntax).
struct Harness {
  explicit Harness(std::string_view stream = "")
      : device(Keys(stream), std::nullopt), console(device), session(console) {
    session.dataDirectory = QUILLDEN_TEST_DATA_DIR;
  }

  // Runs `step`; returns the ProgramExit status it ended with, or -1 when it returned.
  int Run(const std::function<void(Session&)>& step) {
    try {
      step(session);
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
    return -1;
  }

  std::string Text() const { return ScreenText(console); }
  std::string Attributes() const { return ScreenAttributes(console); }
  // One row of the text (80 characters, UTF-8) and of the attributes ("fb " per cell).
  std::string TextRow(int row) const { return Line(Text(), row); }
  std::string AttributeRow(int row) const { return Line(Attributes(), row); }

  static std::string Line(const std::string& screen, int row) {
    std::size_t start = 0;
    for (int r = 1; r < row; ++r) start = screen.find('\n', start) + 1;
    return screen.substr(start, screen.find('\n', start) - start);
  }

  HeadlessDevice device;
  Console console;
  Session session;
};

// Builds whole-screen expectations: a grid of 80 x rows cells, filled and then written over.
class ScreenBuilder {
 public:
  explicit ScreenBuilder(int rows, char32_t fill = U' ', int foreground = 7, int background = 0)
      : rows_(rows),
        text_(rows * 80, fill),
        fg_(rows * 80, foreground),
        bg_(rows * 80, background) {}

  // Colours of columns `first`..`last` of `row`.
  ScreenBuilder& Colours(int row, int first, int last, int foreground, int background) {
    for (int c = first; c <= last; ++c) fg_[At(row, c)] = foreground, bg_[At(row, c)] = background;
    return *this;
  }
  // Text (UTF-8, one character per cell) at `row`, `column`, in the given colours.
  ScreenBuilder& Put(int row, int column, std::string_view utf8, int foreground, int background);
  ScreenBuilder& Fill(int firstRow, int lastRow, int foreground, int background) {
    for (int r = firstRow; r <= lastRow; ++r) Colours(r, 1, 80, foreground, background).Blank(r);
    return *this;
  }
  // Rows 1 to `lastRow` (the scrolling window) move up `count` rows, as that many line ends on
  // its last row do; the rows brought in are blank in the given colours.
  ScreenBuilder& ScrollWindow(int lastRow, int count, int foreground, int background);
  ScreenBuilder& Blank(int row) {
    for (int c = 1; c <= 80; ++c) text_[At(row, c)] = U' ';
    return *this;
  }

  std::string Text() const;
  std::string Attributes() const;

 private:
  int At(int row, int column) const { return (row - 1) * 80 + (column - 1); }
  int rows_;
  std::u32string text_;
  std::vector<int> fg_, bg_;
};

// Compares two whole screens line by line, reporting every row that differs.
::testing::AssertionResult SameScreen(const std::string& expected, const std::string& actual);

}  // namespace quillden::testing
