// The PC's characters for terminals whose locale is not UTF-8: ASCII stand-ins, line drawing,
// the coarse ASCII picture of braille cells, and the terminal's line-drawing set.
#include "devices/terminal/terminal_charset.h"

#include <gtest/gtest.h>

#include <string>

namespace quillden {
namespace {

TEST(Cp437ToAscii, EveryCodeIsAsciiOrLineDrawing) {
  for (int code = 0; code < 256; ++code) {
    const char32_t shown = Cp437ToAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE((shown >= 32 && shown < 127) || IsLineDrawing(shown)) << "code " << code;
  }
  for (int code = 32; code < 127; ++code) {
    EXPECT_EQ(Cp437ToAscii(static_cast<std::uint8_t>(code)), static_cast<char32_t>(code));
  }
}

TEST(Cp437ToAscii, FramesSignsAndLetters) {
  const struct {
    std::uint8_t code;
    char32_t shown;
  } cases[] = {
      // The double frames of every text screen, as the single lines of the VT100's set.
      {201, LineDrawing('l')},
      {187, LineDrawing('k')},
      {200, LineDrawing('m')},
      {188, LineDrawing('j')},
      {205, LineDrawing('q')},
      {186, LineDrawing('x')},
      // Single and mixed pieces by their shape.
      {218, LineDrawing('l')},
      {196, LineDrawing('q')},
      {179, LineDrawing('x')},
      {197, LineDrawing('n')},
      {206, LineDrawing('n')},
      {204, LineDrawing('t')},
      {185, LineDrawing('u')},
      {203, LineDrawing('w')},
      {202, LineDrawing('v')},
      {213, LineDrawing('l')},
      {190, LineDrawing('j')},
      {177, LineDrawing('a')},
      {219, LineDrawing('0')},
      // The ohm sign after every resistance, and other letters and signs.
      {234, U'O'},
      {230, U'u'},
      {130, U'e'},
      {142, U'A'},
      {241, U'+'},
      {248, U'o'},
      {253, U'2'},
      {0, U' '},
      {255, U' '},
      {1, U'@'},
      {26, U'>'},
      {127, U'^'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToAscii(c.code), c.shown) << "code " << int(c.code);
  }
}

TEST(LineDrawingInAscii, CornersCrossingsAndLines) {
  for (char letter : std::string("lkmjtuvwn")) EXPECT_EQ(LineDrawingInAscii(letter), '+');
  EXPECT_EQ(LineDrawingInAscii('q'), '-');
  EXPECT_EQ(LineDrawingInAscii('x'), '|');
  EXPECT_EQ(LineDrawingInAscii('a'), '#');
  EXPECT_EQ(LineDrawingInAscii('0'), '#');
}

// Dots of U+2800 + bits: rows top to bottom, left bit then right bit:
// 0x01 0x08 / 0x02 0x10 / 0x04 0x20 / 0x40 0x80.
TEST(BrailleInAscii, ShapesOfTheDots) {
  const struct {
    unsigned dots;
    char shown;
    const char* what;
  } cases[] = {
      {0x00, ' ', "nothing"},
      {0x01, '\'', "one dot high"},
      {0x40, '.', "one dot low"},
      {0x09, '-', "a line along the top (the frame's top edge)"},
      {0x12, '-', "a line across the second row"},
      {0x1B, '-', "a band of the upper two rows"},
      {0xC0, '_', "a line along the bottom"},
      {0xE4, '_', "a band of the lower two rows (a panel's top)"},
      {0xC9, '=', "lines at the top and at the bottom"},
      {0x47, '|', "the left column (the frame's side)"},
      {0xB8, '|', "the right column"},
      {0x03, '|', "a short vertical"},
      {0x4F, '+', "a corner"},
      {0x81, '\\', "upper left to lower right"},
      {0x48, '/', "upper right to lower left"},
      {0xFF, '#', "everything"},
      {0x7F, '#', "all but one"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BrailleInAscii(0x2800 + c.dots), c.shown) << c.what;
  }
  EXPECT_EQ(BrailleInAscii(U' '), ' ');
}

TEST(LineDrawingSet, FromTheTerminfoEntry) {
  // xterm's pairs (each letter is its own character), and a console's (codes of its font).
  const LineDrawingSet xterm = LineDrawingSet::FromTerminfo(
      "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B");
  EXPECT_EQ(xterm.enter, "\x1b(0");
  EXPECT_EQ(xterm.leave, "\x1b(B");
  for (char letter : std::string("lkmjqxtuvwna")) EXPECT_EQ(xterm.shown[letter], letter);
  EXPECT_EQ(xterm.shown['0'], 0) << "the block is not in this set";
  const LineDrawingSet console =
      LineDrawingSet::FromTerminfo("l\xdaq\xc4x\xb3", "\x1b[11m", "\x1b[10m");
  EXPECT_EQ(console.shown['l'], '\xda');
  EXPECT_EQ(console.shown['q'], '\xc4');
  EXPECT_EQ(console.shown['x'], '\xb3');
  EXPECT_EQ(console.shown['k'], 0);
  // Without a way in and out there is no set at all.
  const LineDrawingSet none = LineDrawingSet::FromTerminfo("lqkx", "", "\x1b(B");
  EXPECT_TRUE(none.enter.empty());
  EXPECT_EQ(none.shown['l'], 0);
}

}  // namespace
}  // namespace quillden
