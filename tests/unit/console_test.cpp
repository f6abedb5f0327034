// Line ends, scrolling and line input of the console model.
#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace quillden {
namespace {

using testing::Harness;

TEST(ConsoleLineEnd, TextTooLongForTheRowStartsOnTheNextRow) {
  Harness h;
  Console& c = h.console;
  c.MoveCursor(3, 75);
  c.PrintText("0123456", false);  // 7 characters, 6 places left
  EXPECT_EQ(h.TextRow(3), std::string(80, ' '));
  EXPECT_EQ(h.TextRow(4).substr(0, 7), "0123456");
  EXPECT_EQ(c.CursorRow(), 4);
  EXPECT_EQ(c.CursorColumn(), 8);

  // Exactly the places left: written in place, the cursor waits past the edge ...
  c.MoveCursor(6, 75);
  c.PrintText("abcdef", false);
  EXPECT_EQ(h.TextRow(6).substr(74), "abcdef");
  EXPECT_EQ(c.CursorRow(), 6);
  EXPECT_EQ(c.CursorColumn(), 81);
  // ... and the next character first ends the line.
  c.PrintText("g", false);
  EXPECT_EQ(h.TextRow(7).substr(0, 1), "g");

  // A line end after a full row is one line end, not two.
  c.MoveCursor(9, 1);
  c.PrintText(std::string(80, 'x'), true);
  EXPECT_EQ(c.CursorRow(), 10);
  EXPECT_EQ(c.CursorColumn(), 1);

  // From column 1 a long text wraps where it must.
  c.MoveCursor(12, 1);
  c.PrintText(std::string(100, 'y'), false);
  EXPECT_EQ(h.TextRow(12), std::string(80, 'y'));
  EXPECT_EQ(h.TextRow(13).substr(0, 21), std::string(20, 'y') + " ");
}

TEST(ConsoleLineEnd, LastRowsScrollTheWindowOnly) {
  Harness h;
  Console& c = h.console;
  c.SetColours(15, 1);
  for (int row = 1; row <= 25; ++row) {
    c.MoveCursor(row, 1);
    c.PrintText("row" + std::to_string(row), false);
  }
  c.SetColours(14, 2);
  c.MoveCursor(25, 10);
  c.PrintText("", true);  // a line end on row 25 scrolls rows 1-24
  EXPECT_EQ(h.TextRow(1).substr(0, 4), "row2");
  EXPECT_EQ(h.TextRow(23).substr(0, 5), "row24");
  EXPECT_EQ(h.TextRow(24), std::string(80, ' '));
  EXPECT_EQ(h.AttributeRow(24).substr(0, 6), "e2 e2 ");  // new row in the current colours
  EXPECT_EQ(h.TextRow(25).substr(0, 5), "row25");        // outside the window: kept
  EXPECT_EQ(c.CursorRow(), 24);
  EXPECT_EQ(c.CursorColumn(), 1);

  c.PrintText("x", true);  // on row 24 as well
  EXPECT_EQ(h.TextRow(1).substr(0, 4), "row3");
  EXPECT_EQ(h.TextRow(23).substr(0, 1), "x");
  EXPECT_EQ(c.CursorRow(), 24);
}

TEST(ConsoleScreens, ClearScreenKeepsTheLastRow) {
  Harness h;
  Console& c = h.console;
  c.MoveCursor(25, 1);
  c.PrintText("footer", false);
  c.MoveCursor(5, 5);
  c.PrintText("body", false);
  c.SetColours(0, 11);
  c.ClearScreen();
  EXPECT_EQ(h.TextRow(5), std::string(80, ' '));
  EXPECT_EQ(h.AttributeRow(5).substr(0, 3), "0b ");  // stored 11, shown as 11 mod 8
  EXPECT_EQ(h.TextRow(25).substr(0, 6), "footer");
  EXPECT_EQ(c.CursorRow(), 1);
  EXPECT_EQ(c.CursorColumn(), 1);
}

TEST(ConsoleScreens, GraphicsTextLayerScrollsRowsOneTo29WithTheirPixels) {
  Harness h;
  Console& c = h.console;
  c.SelectGraphicsScreen();
  EXPECT_EQ(c.Rows(), 30);
  c.SetColours(14, 3);  // foreground only
  c.MoveCursor(2, 1);
  c.PrintText("A", false);
  EXPECT_EQ(c.CellAt(2, 1).foreground, 14);
  EXPECT_EQ(c.CellAt(2, 1).background, 0);
  int lit = 0;
  for (int y = 16; y < 32; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int p = c.Canvas().Pixel(x, y);
      EXPECT_TRUE(p == 0 || p == 14);
      lit += p == 14;
    }
  }
  EXPECT_GT(lit, 10);
  c.SetPoint(100, 470);  // row 30 lies outside the window
  c.MoveCursor(30, 5);
  c.PrintText("", true);
  EXPECT_EQ(c.CellAt(1, 1).code, 'A');
  EXPECT_FALSE(c.CellAt(2, 1).hasText);
  int moved = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) moved += c.Canvas().Pixel(x, y) == 14;
  }
  EXPECT_EQ(moved, lit);
  EXPECT_EQ(c.Canvas().Pixel(100, 470), 14);  // row 30 is not moved
  EXPECT_EQ(c.CursorRow(), 29);

  c.SelectTextScreen();  // back from graphics: all 25 rows blank
  EXPECT_EQ(c.Rows(), 25);
  EXPECT_TRUE(testing::SameScreen(testing::ScreenBuilder(25).Text(), h.Text()));
}

struct EditCase {
  const char* keys;
  const char* result;
};

class ReadLineEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(ReadLineEditing, YieldsTheEditedLine) {
  Harness h(GetParam().keys);
  std::string line;
  EXPECT_EQ(h.Run([&](Session& s) { line = s.console.ReadLine(""); }), -1);
  EXPECT_EQ(line, GetParam().result) << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReadLineEditing,
    ::testing::Values(EditCase{"abc\n", "abc"},
                      EditCase{"abc{Left}{Left}X\n", "aXc"},          // typing overwrites
                      EditCase{"abc{Left}{Left}{Ins}XY\n", "aXYbc"},  // Insert toggles inserting
                      EditCase{"abc{Home}{Del}\n", "bc"}, EditCase{"abc{BS}{BS}d\n", "ad"},
                      EditCase{"abc{Home}{Right}{BS}\n", "bc"},
                      EditCase{"abc{Home}{End}d\n", "abcd"}, EditCase{"abc{Esc}xy\n", "xy"},
                      EditCase{"{BS}{Del}{Left}a\n", "a"},
                      EditCase{"  \t 12  \n", "12"},  // leading blanks and tabs, trailing blanks
                      EditCase{"\"a,b\" \n", "a,b"},  // a quoted text keeps its comma
                      EditCase{"\"  open  \n", "  open  "},  // to the end when no quote closes it
                      EditCase{"  \"x\"\n", "x"}, EditCase{"\n", ""}, EditCase{"a b \n", "a b"}));

TEST(ReadLine, RedoFromStartStandsBelowTheLineAndReadsAgain) {
  Harness h("1,2\n\"ab\"c\n3\n");
  std::string line;
  EXPECT_EQ(h.Run([&](Session& s) {
    s.console.SetColours(15, 1);
    s.console.MoveCursor(15, 44);
    line = s.console.ReadLine("");
  }),
            -1);
  EXPECT_EQ(line, "3");
  EXPECT_EQ(h.TextRow(15).substr(43, 4), "1,2 ");
  EXPECT_EQ(h.TextRow(16), std::string(80, ' '));
  EXPECT_EQ(h.TextRow(17).substr(0, 16), "Redo from start ");
  EXPECT_EQ(h.AttributeRow(17).substr(0, 3), "f1 ");
  EXPECT_EQ(h.TextRow(18).substr(0, 6), "\"ab\"c ");
  EXPECT_EQ(h.TextRow(20).substr(0, 16), "Redo from start ");
  EXPECT_EQ(h.TextRow(21).substr(0, 2), "3 ");
  EXPECT_EQ(h.console.CursorRow(), 22);
}

TEST(ReadLine, PromptAndEchoInTheCurrentColours) {
  Harness h("ab\n");
  h.Run([](Session& s) {
    s.console.SetColours(0, 7);
    s.console.MoveCursor(14, 18);
    s.console.ReadLine("Go:");
  });
  EXPECT_EQ(h.TextRow(14).substr(17, 6), "Go:ab ");
  EXPECT_EQ(h.AttributeRow(14).substr(17 * 3, 15), "07 07 07 07 07 ");
  EXPECT_EQ(h.console.CursorRow(), 15);
  EXPECT_EQ(h.console.CursorColumn(), 1);
}

TEST(ReadLine, HoldsAtMost255CharactersAndBeepsAtMore) {
  Harness h(std::string(257, '7') + "\n");
  std::string line;
  h.Run([&](Session& s) { line = s.console.ReadLine(""); });
  EXPECT_EQ(line, std::string(255, '7'));
  EXPECT_EQ(h.device.Beeps(), 2);
}

TEST(ReadLine, LongLineWrapsAndScrollsAtTheBottom) {
  Harness h(std::string(100, 'w') + "{Home}Z\n");
  std::string line;
  h.Run([&](Session& s) {
    s.console.MoveCursor(24, 41);
    line = s.console.ReadLine("");
  });
  EXPECT_EQ(line, "Z" + std::string(99, 'w'));
  // The echo went past row 24, so the window scrolled; then ENTER ended the line again.
  EXPECT_EQ(h.TextRow(22).substr(40), "Z" + std::string(39, 'w'));
  EXPECT_EQ(h.TextRow(23).substr(0, 61), std::string(60, 'w') + " ");
}

// A read that starts on the last row, outside the window: its first piece stays there while the
// rest scrolls with the window, and editing draws each character where it stands.
TEST(ReadLine, LineStartedOnTheLastRowTracksItsRows) {
  for (const int rows : {25, 30}) {
    Harness h(std::string(170, 'w') + "{Home}Z{End}{BS}\n");
    std::string line;
    h.Run([&](Session& s) {
      if (rows == 30) s.console.SelectGraphicsScreen();
      s.console.MoveCursor(rows, 1);
      line = s.console.ReadLine("");
    });
    EXPECT_EQ(line, "Z" + std::string(168, 'w'));
    // Pieces: columns 1-80 of the last row, then 80 and 9 characters. Growing into the second
    // and the third each scrolled once, ENTER once more.
    EXPECT_EQ(h.TextRow(rows), "Z" + std::string(79, 'w')) << rows;
    EXPECT_EQ(h.TextRow(rows - 4), std::string(80, ' ')) << rows;
    EXPECT_EQ(h.TextRow(rows - 3), std::string(80, 'w')) << rows;
    EXPECT_EQ(h.TextRow(rows - 2), std::string(9, 'w') + std::string(71, ' ')) << rows;
    EXPECT_EQ(h.TextRow(rows - 1), std::string(80, ' ')) << rows;
    EXPECT_EQ(h.console.CursorRow(), rows - 1);
  }
}

TEST(ReadLine, CtrlCBreaksWithStatus130) {
  Harness h("12{CtrlC}");
  EXPECT_EQ(h.Run([](Session& s) {
    s.console.MoveCursor(5, 1);
    s.console.ReadLine("");
  }),
            130);
  EXPECT_EQ(h.TextRow(5).substr(0, 10), "12*Break* ");
}

TEST(ReadLine, EndOfTheKeysIsStatus3) {
  Harness h("12");
  EXPECT_EQ(h.Run([](Session& s) { s.console.ReadLine(""); }), 3);
}

TEST(RunTimeError, ReportsAndWaitsForAKeyThenStatus1) {
  Harness h("x");
  EXPECT_EQ(h.Run([](Session& s) {
    s.console.MoveCursor(3, 10);
    s.console.PrintText("abc", false);
    s.console.RunTimeError("Overflow");
  }),
            1);
  const std::string row4 = h.TextRow(4);
  EXPECT_EQ(row4.substr(0, 39), "Overflow in module QUILLDEN at address ");
  EXPECT_EQ(row4[43], ':');
  EXPECT_EQ(h.TextRow(5).substr(0, 32), "Hit any key to return to system ");
  EXPECT_EQ(h.device.KeysLeft(), 0u);
}

}  // namespace
}  // namespace quillden
