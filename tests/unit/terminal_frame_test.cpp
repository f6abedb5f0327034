// The terminal device's pure parts: colours by depth, the screen laid out on the terminal, and
// the bytes that bring the terminal from one frame to the next.
#include "devices/terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "devices/terminal/braille.h"
#include "devices/terminal/screen_writer.h"
#include "devices/terminal/terminal_charset.h"
#include "devices/terminal/terminal_colours.h"

namespace quillden {
namespace {

// The two numberings swap the red and blue bits and keep green and the bright bit. PC blue is 1
// and ANSI blue is 4, so 1 gives 4, 6 (red and green) gives 3, and 14 = 8 + 6 gives 11 = 8 + 3.
TEST(TerminalColours, PcColoursToAnsiNumbers) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), expected[pc]) << "colour " << pc;
}

// A cube entry is 16 + 36 r + 6 g + b, each level counted from 0 to 5, and a grey is 232 + its
// step. Colour 6 has the levels 3, 1, 0, so 16 + 108 + 6 = 130; colour 8 is grey step 8, so 232 +
// 8 = 240.
TEST(TerminalColours, NearestOf256) {
  // Cube levels 0, 95, 135, 175, 215, 255; greys 8, 18, ..., 238.
  const struct {
    int pc, expected;
  } cases[] = {
      {0, 16},    // black: the cube's corner
      {1, 19},    // 00 00 AA: blue at level 175
      {3, 37},    // 00 AA AA
      {6, 130},   // AA 55 00: 175, 95, 0
      {7, 248},   // AA AA AA: grey 168 is nearer than the cube's 175
      {8, 240},   // 55 55 55: grey 88
      {9, 63},    // 55 55 FF: 95, 95, 255
      {14, 227},  // FF FF 55: 255, 255, 95
      {15, 231},  // white
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Nearest256(kVgaPalette[c.pc]), c.expected) << "colour " << c.pc;
  }
}

// Any one of three signs is enough for direct colour: a known word, the flag, or a count of 1 <<
// 24. The word wins over a count of 8, while an unknown word such as "yes" leaves the choice to
// the count. A count between 16 and 256, such as 88, falls back to 16 colours, and -1 gives no
// colour at all.
TEST(TerminalColours, DepthFromTheTerminal) {
  EXPECT_EQ(DepthFor("truecolor", false, 8), ColourDepth::Direct);
  EXPECT_EQ(DepthFor("24bit", false, 256), ColourDepth::Direct);
  EXPECT_EQ(DepthFor("", true, 256), ColourDepth::Direct);
  EXPECT_EQ(DepthFor("", false, 1 << 24), ColourDepth::Direct);
  EXPECT_EQ(DepthFor("yes", false, 256), ColourDepth::Palette256);
  EXPECT_EQ(DepthFor("", false, 88), ColourDepth::Ansi16);
  EXPECT_EQ(DepthFor("", false, 16), ColourDepth::Ansi16);
  EXPECT_EQ(DepthFor("", false, 8), ColourDepth::Ansi8);
  EXPECT_EQ(DepthFor("", false, -1), ColourDepth::Mono);
}

TEST(TerminalColours, Parameters) {
  // AppendColourParameters adds only the numbers, without the escape at the front or the final
  // 'm', so that a caller can join a foreground and a background in one sequence.
  const auto parameters = [](std::uint8_t colour, bool background, ColourDepth depth) {
    std::string out;
    AppendColourParameters(out, colour, background, depth);
    return out;
  };
  EXPECT_EQ(parameters(14, false, ColourDepth::Direct), "38;2;255;255;85");
  EXPECT_EQ(parameters(1, true, ColourDepth::Direct), "48;2;0;0;170");
  EXPECT_EQ(parameters(14, false, ColourDepth::Palette256), "38;5;227");
  EXPECT_EQ(parameters(3, true, ColourDepth::Palette256), "48;5;37");
  EXPECT_EQ(parameters(1, false, ColourDepth::Ansi16), "34");
  // Bright colours have ranges of their own here: PC 14 is ANSI 11, which is 90 + 3 as a
  // foreground, and PC 9 is ANSI 12, which is 100 + 4 as a background.
  EXPECT_EQ(parameters(14, false, ColourDepth::Ansi16), "93");
  EXPECT_EQ(parameters(9, true, ColourDepth::Ansi16), "104");
  // With eight colours the bright bit is dropped from the number: PC 14 is ANSI 11, and 11 & 7 = 3
  // gives 33. ExpectShows looks for that bit as bold instead.
  EXPECT_EQ(parameters(14, false, ColourDepth::Ansi8), "33");
  EXPECT_EQ(parameters(3, true, ColourDepth::Ansi8), "46");
  EXPECT_EQ(parameters(kTerminalDefault, false, ColourDepth::Direct), "39");
  EXPECT_EQ(parameters(kTerminalDefault, true, ColourDepth::Ansi8), "49");
}

// A small terminal that understands what the writer sends: cursor position and forward moves,
// clearing, SGR colours and bold, cursor visibility, UTF-8 text with the pending wrap at the
// right edge.
class Emulated {
 public:
  // The colours keep the form in which they were sent, so a colour that looks right but was sent
  // in another depth's encoding still fails the comparison with Expected.
  struct Shown {
    char32_t character = U' ';
    std::string foreground, background;  // "" default, "a:N" ANSI, "5:N", "2:R,G,B"
    bool bold = false;
  };

  Emulated(int rows, int columns) : rows_(rows), columns_(columns), cells_(rows * columns) {}

  // Cursor, colours and character set carry over from one call to the next, but a sequence must be
  // complete within one call, as no partial bytes are kept. A failed ASSERT leaves only the
  // function it stands in, so callers have to look at HasFatalFailure themselves.
  void Feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        ASSERT_LT(i + 1, bytes.size());
        if (bytes[i + 1] == '(') {  // G0: the line-drawing set ('0') or ASCII ('B')
          ASSERT_LT(i + 2, bytes.size());
          ASSERT_TRUE(bytes[i + 2] == '0' || bytes[i + 2] == 'B');
          lineDrawing = bytes[i + 2] == '0';
          i += 3;
          continue;
        }
        ASSERT_EQ(bytes[i + 1], '[');
        // The parameters run up to the first byte from 0x40 to 0x7E, which names the control. For
        // ESC [ 5;10H, Control gets "5;10" and 'H'.
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        ASSERT_LT(end, bytes.size());
        Control(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (lineDrawing) {
        // The VT100's line-drawing set: each of its letters is the line-drawing character.
        const char32_t letter = DecodeUtf8(bytes, i);
        ASSERT_LT(letter, 128u);
        Put(LineDrawing(static_cast<char>(letter)));
      } else {
        // DecodeUtf8 moves i past the character it reads, which is what carries the loop forward
        // here and in the line-drawing branch.
        Put(DecodeUtf8(bytes, i));
      }
    }
  }

  const Shown& At(int row, int column) const { return cells_[row * columns_ + column]; }
  // The cursor counts from 0, like TerminalFrame's. After a character in the last column it stays
  // on that column until the next one is put.
  int row = 0, column = 0;
  bool cursorVisible = true;
  bool lineDrawing = false;

 private:
  static std::vector<int> Numbers(std::string_view text) {
    // The list starts with one 0, so n[0] exists even for empty parameters, and an omitted number
    // reads as 0: "" gives {0} and "5;10" gives {5, 10}. Only digits and semicolons are expected;
    // Control deals with the '?' form before it comes here.
    std::vector<int> out{0};
    for (char c : text) {
      if (c == ';') {
        out.push_back(0);
      } else {
        out.back() = out.back() * 10 + (c - '0');
      }
    }
    return out;
  }

  void Control(std::string_view parameters, char final) {
    if (!parameters.empty() && parameters[0] == '?') {
      ASSERT_EQ(parameters, "?25");
      cursorVisible = final == 'h';
      return;
    }
    const std::vector<int> n = Numbers(parameters);
    switch (final) {
      case 'H':
        // Positions are sent counting from 1, and a missing or zero number means 1. So 5;10
        // becomes row 4, column 9, and a lone 7 becomes row 6, column 0.
        row = std::max(n[0], 1) - 1;
        column = n.size() > 1 ? std::max(n[1], 1) - 1 : 0;
        pending_ = false;
        break;
      case 'C':
        // A forward move stops at the last column instead of going on to the next row, and a count
        // of 0 moves by 1.
        column = std::min(columns_ - 1, column + std::max(n[0], 1));
        pending_ = false;
        break;
      case 'X':
        // Erasing fills with the current background and leaves the cursor where it was, so the
        // writer must follow it with a forward move to get past the run. The run is cut at the
        // right edge.
        for (int c = column; c < std::min(columns_, column + std::max(n[0], 1)); ++c) {
          cells_[row * columns_ + c] = Shown{U' ', foreground_, background_, bold_};
        }
        break;
      case 'J':
        ASSERT_EQ(n[0], 2);
        // Clearing takes the background in force at that moment, which is why the writer's reset
        // has to come before it. The cursor does not move.
        for (Shown& cell : cells_) cell = Shown{U' ', "", background_, false};
        break;
      case 'm':
        // Parameters apply from left to right. An extended colour takes its own arguments along,
        // and k skips them so that they are not read as further attributes: in 38;5;231;48;5;19
        // the first colour uses three numbers and the loop goes on at 48.
        for (std::size_t k = 0; k < n.size(); ++k) {
          const int p = n[k];
          if (p == 0) {
            foreground_.clear(), background_.clear(), bold_ = false;
          } else if (p == 1) {
            bold_ = true;
          } else if (p == 22) {
            bold_ = false;
          } else if (p == 39) {
            foreground_.clear();
          } else if (p == 49) {
            background_.clear();
          } else if (p == 38 || p == 48) {
            std::string& into = p == 38 ? foreground_ : background_;
            if (n[k + 1] == 5) {
              into = "5:" + std::to_string(n[k + 2]);
              k += 2;
            } else {
              into = "2:" + std::to_string(n[k + 2]) + "," + std::to_string(n[k + 3]) + "," +
                     std::to_string(n[k + 4]);
              k += 4;
            }
          } else if (p >= 30 && p <= 37) {
            // All ANSI forms are stored as one number from 0 to 15, so 34 becomes "a:4" and 93
            // becomes "a:11". An eight-colour bright foreground stays below 8 and has bold_ beside
            // it.
            foreground_ = "a:" + std::to_string(p - 30);
          } else if (p >= 90 && p <= 97) {
            foreground_ = "a:" + std::to_string(p - 90 + 8);
          } else if (p >= 40 && p <= 47) {
            background_ = "a:" + std::to_string(p - 40);
          } else if (p >= 100 && p <= 107) {
            background_ = "a:" + std::to_string(p - 100 + 8);
          } else {
            ADD_FAILURE() << "unexpected SGR " << p;
          }
        }
        break;
      default:
        ADD_FAILURE() << "unexpected control " << final;
    }
  }

  void Put(char32_t character) {
    // The wrap happens only when another character follows the one in the last column, so filling
    // the bottom right cell disturbs nothing. On the bottom row the wrap goes back to column 0 of
    // the same row, as this emulation does not scroll.
    if (pending_) {
      pending_ = false, column = 0;
      if (row < rows_ - 1) ++row;
    }
    cells_[row * columns_ + column] = Shown{character, foreground_, background_, bold_};
    if (column == columns_ - 1) {
      pending_ = true;
    } else {
      ++column;
    }
  }

  int rows_, columns_;
  std::vector<Shown> cells_;
  std::string foreground_, background_;
  bool bold_ = false;
  bool pending_ = false;
};

// What the emulated terminal must hold for a frame's colour.
std::string Expected(std::uint8_t colour, ColourDepth depth) {
  // The empty string is how Shown holds the terminal's own colour. In Mono no colour may be sent
  // at all, whatever the frame holds.
  if (colour == kTerminalDefault || depth == ColourDepth::Mono) return "";
  switch (depth) {
    case ColourDepth::Direct: {
      const Rgb rgb = kVgaPalette[colour];
      return "2:" + std::to_string(rgb.r) + "," + std::to_string(rgb.g) + "," +
             std::to_string(rgb.b);
    }
    case ColourDepth::Palette256:
      return "5:" + std::to_string(Nearest256(kVgaPalette[colour]));
    case ColourDepth::Ansi16:
      return "a:" + std::to_string(AnsiColour(colour));
    // Only Ansi8 gets here, since Mono has already returned. The mask drops the bright bit: colour
    // 14 is ANSI 11 and is expected as "a:3", with bold checked apart from it.
    default:
      return "a:" + std::to_string(AnsiColour(colour) & 7);
  }
}

void ExpectShows(const Emulated& terminal, const TerminalFrame& frame, ColourDepth depth) {
  // The loops follow the frame's size, while terminal.At uses the emulation's own width, so both
  // must have been made with the same rows and columns.
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      const TerminalCell& want = frame.At(row, column);
      const Emulated::Shown& got = terminal.At(row, column);
      ASSERT_EQ(static_cast<std::uint32_t>(got.character),
                static_cast<std::uint32_t>(want.character))
          << "row " << row << ", column " << column;
      ASSERT_EQ(got.background, Expected(want.background, depth))
          << "row " << row << ", column " << column;
      if (want.character == U' ') continue;  // a blank shows no foreground
      ASSERT_EQ(got.foreground, Expected(want.foreground, depth))
          << "row " << row << ", column " << column;
      const bool bold = depth == ColourDepth::Ansi8 && want.foreground != kTerminalDefault &&
                        (want.foreground & 8);
      // In the colour depths other than Ansi8 bold must be off, as a bright colour has its own
      // code there. Mono makes no demand on bold.
      if (depth != ColourDepth::Mono) {
        ASSERT_EQ(got.bold, bold) << "row " << row << ", column " << column;
      }
    }
  }
  // The position counts only while the cursor is visible; a hidden one may stay wherever the last
  // write left it.
  ASSERT_EQ(terminal.cursorVisible, frame.cursorVisible);
  if (frame.cursorVisible) {
    ASSERT_EQ(terminal.row, frame.cursorRow);
    ASSERT_EQ(terminal.column, frame.cursorColumn);
  }
}

class ScreenWriterTest : public ::testing::TestWithParam<ColourDepth> {};

// Frames that change a few cells at a time, rows and columns at random, including the last
// column and the bottom right cell, with runs of blanks: after each update the terminal shows
// exactly the frame, whether the writer may erase runs or not.
TEST_P(ScreenWriterTest, TerminalShowsEveryFrame) {
  // The generator is seeded inside the loop, so both passes draw from the same sequence and a
  // failure can be repeated. Each pass begins with a new writer and terminal.
  for (bool eraseRuns : {false, true}) {
    SCOPED_TRACE(eraseRuns ? "erasing runs" : "writing every blank");
    const ColourDepth depth = GetParam();
    std::mt19937 random(7);
    // The choice mixes UTF-8 lengths: one byte for the blank and the letter, two for U+03A9 and
    // three for the others. The column count must therefore go by characters and not by bytes.
    const char32_t characters[] = {U' ', U'A', U'\u2550', U'\u2809', U'\u03A9', U'\u2847'};
    // Writer, terminal and frame live through all the steps. The writer sends only differences
    // from what it sent before, so one wrong assumption about the terminal's state shows up in a
    // later comparison.
    ScreenWriter writer(depth, eraseRuns);
    Emulated terminal(12, 30);
    TerminalFrame frame(12, 30);
    // Draws from 0 to 16, one more than the sixteen PC colours, and passes each through
    // ShownColour, so that the frame holds only colours which that function gives for this depth.
    const auto colour = [&](bool background) {
      return ShownColour(static_cast<std::uint8_t>(random() % 17), background, depth);
    };
    for (int step = 0; step < 300; ++step) {
      // Every tenth step changes many cells at once. The others make up to five changes, sometimes
      // none, so updates in which only the cursor may differ are covered too.
      const int changes = step % 10 == 0 ? 60 : static_cast<int>(random() % 6);
      for (int i = 0; i < changes; ++i) {
        TerminalCell& cell =
            frame.At(static_cast<int>(random() % 12), static_cast<int>(random() % 30));
        cell.character = characters[random() % 6];
        cell.foreground = colour(false);
        cell.background = colour(true);
      }
      // Every seventh step lays down up to 24 blanks of a single colour pair, cut at the right
      // edge. Random single cells would seldom form runs long enough to be erased.
      if (step % 7 == 0) {
        const int row = static_cast<int>(random() % 12), from = static_cast<int>(random() % 30);
        const TerminalCell blank{U' ', colour(false), colour(true)};
        const int length = static_cast<int>(random() % 25);
        for (int c = from; c < std::min(30, from + length); ++c) frame.At(row, c) = blank;
      }
      frame.cursorVisible = random() % 3 != 0;
      frame.cursorRow = static_cast<int>(random() % 12);
      frame.cursorColumn = static_cast<int>(random() % 30);
      std::string out;
      writer.Update(frame, out);
      terminal.Feed(out);
      ExpectShows(terminal, frame, depth);
      // The ASSERTs in Feed and ExpectShows end only those helpers; without this check the loop
      // would go on and report the same failure for each later step.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

std::string DepthName(const ::testing::TestParamInfo<ColourDepth>& info) {
  // The names are picked by the enumerator's value, so their order must follow that of
  // ColourDepth. A new depth needs an entry here as well as in the list of values below.
  static const char* const kNames[] = {"Mono", "Ansi8", "Ansi16", "Palette256", "Direct"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenWriterTest,
                         ::testing::Values(ColourDepth::Mono, ColourDepth::Ansi8,
                                           ColourDepth::Ansi16, ColourDepth::Palette256,
                                           ColourDepth::Direct),
                         DepthName);

TEST(ScreenWriter, WritesOnlyWhatChanged) {
  ScreenWriter writer(ColourDepth::Palette256);
  TerminalFrame frame(25, 80);
  std::string out;
  // The first update knows nothing of the terminal, so it resets the attributes and clears before
  // anything else. Update appends to the string, hence the clear() before the later checks.
  writer.Update(frame, out);
  EXPECT_EQ(out, "\x1b[0m\x1b[2J\x1b[?25l");  // a cleared terminal is all blank already
  out.clear();
  writer.Update(frame, out);
  EXPECT_EQ(out, "");
  for (int column = 9; column <= 12; ++column) frame.At(4, column) = TerminalCell{U' ', 15, 1};
  frame.At(4, 9).character = U'A';
  frame.At(4, 12).character = U'B';
  writer.Update(frame, out);
  // Row 4, column 9 is sent as 5;10. Colours 15 and 1 become 231 and 19 in one sequence, which
  // then holds for all four cells.
  EXPECT_EQ(out, "\x1b[5;10H\x1b[38;5;231;48;5;19mA  B");
  out.clear();
  frame.At(4, 9).character = U'a';
  frame.At(4, 12).character = U'b';             // two unchanged cells between: written again
  frame.At(4, 30) = TerminalCell{U'C', 15, 1};  // a longer gap: a move forward
  frame.At(6, 0) = TerminalCell{U'D', 14, 1};   // another row: only the colour that changed
  writer.Update(frame, out);
  // The colours of the last update are still in force, so none precede the "a". After the "b" the
  // cursor is in column 13, and 30 - 13 gives the move of 17. Column 0 needs no number, so row 6
  // is sent as 7H, and D keeps its background and changes only the foreground.
  EXPECT_EQ(out, "\x1b[5;10Ha  b\x1b[17CC\x1b[7H\x1b[38;5;227mD");
  // The cursor shows where the frame puts it.
  out.clear();
  // Writing the D has already left the cursor at row 6, column 1, so it needs only to be shown.
  // Going on to column 5 is then a forward move of 5 - 1 = 4.
  frame.cursorVisible = true, frame.cursorRow = 6, frame.cursorColumn = 1;
  writer.Update(frame, out);
  EXPECT_EQ(out, "\x1b[?25h");
  out.clear();
  frame.cursorColumn = 5;
  writer.Update(frame, out);
  EXPECT_EQ(out, "\x1b[4C");
}

TEST(ScreenWriter, ErasesLongRunsOfBlanks) {
  ScreenWriter writer(ColourDepth::Ansi16, true);
  TerminalFrame frame(3, 40);
  std::string out;
  writer.Update(frame, out);
  out.clear();
  // Row 1 becomes 20 blanks on colour 3, the X, nine more blanks on 3, nine on colour 1 and a last
  // one on 3. In ANSI numbers these backgrounds are 46 and 44. The foreground 30 is sent only at
  // the X, the one cell that shows it.
  for (int column = 0; column < 40; ++column) frame.At(1, column) = TerminalCell{U' ', 0, 3};
  frame.At(1, 20).character = U'X';
  for (int column = 30; column < 39; ++column) frame.At(1, column).background = 1;
  writer.Update(frame, out);
  // Twenty blanks erased (a blank needs only its background), the X, two runs of nine written
  // (shorter than an erase and a move), the last blank.
  EXPECT_EQ(out, "\x1b[2H\x1b[46m\x1b[20X\x1b[20C\x1b[30mX         \x1b[44m         \x1b[46m ");
}

// A terminal whose line-drawing set has the corners, lines and crossings but not the block.
LineDrawingSet Vt100Lines() {
  // Each pair gives a letter and the byte that draws it, here the same letter. The two sequences
  // are the ones that Emulated::Feed understands for entering and leaving the set.
  return LineDrawingSet::FromTerminfo("``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~",
                                      "\x1b(0", "\x1b(B");
}

TEST(ScreenWriter, LineDrawingInAndOut) {
  ScreenWriter writer(ColourDepth::Mono, false, Vt100Lines());
  TerminalFrame frame(3, 10);
  std::string out;
  writer.Update(frame, out);
  out.clear();
  const char32_t row[] = {LineDrawing('l'), LineDrawing('q'), LineDrawing('k'), U'A',
                          LineDrawing('0'), LineDrawing('x')};
  for (int column = 0; column < 6; ++column) frame.At(1, column).character = row[column];
  writer.Update(frame, out);
  // The block, which the set lacks, as ASCII; the terminal left in ASCII at the end.
  EXPECT_EQ(out, "\x1b[2H\x1b(0lqk\x1b(BA#\x1b(0x\x1b(B");
  // Without a set every line-drawing character is ASCII.
  ScreenWriter plain(ColourDepth::Mono);
  // This writer has sent nothing yet, so its output begins with the reset and the clear although
  // the frame is not new. The cursor is hidden last, after the cells.
  out.clear();
  plain.Update(frame, out);
  EXPECT_EQ(out, "\x1b[0m\x1b[2J\x1b[2H+-+A#|\x1b[?25l");
}

// Random frames of line-drawing, ASCII and blank cells, in colour: after each update the terminal
// shows the frame, and it is never left in the line-drawing set.
TEST(ScreenWriter, TerminalShowsEveryFrameInLineDrawing) {
  std::mt19937 random(11);
  // The block is left out on purpose: the set lacks it, so the writer would send '#' and the
  // terminal could not hold the frame's own character.
  const char32_t characters[] = {U' ', U'A', LineDrawing('q'), LineDrawing('x'), LineDrawing('l')};
  ScreenWriter writer(ColourDepth::Ansi16, true, Vt100Lines());
  Emulated terminal(8, 20);
  TerminalFrame frame(8, 20);
  for (int step = 0; step < 200; ++step) {
    const int changes = step % 10 == 0 ? 40 : static_cast<int>(random() % 6);
    for (int i = 0; i < changes; ++i) {
      TerminalCell& cell =
          frame.At(static_cast<int>(random() % 8), static_cast<int>(random() % 20));
      cell.character = characters[random() % 5];
      cell.foreground = static_cast<std::uint8_t>(random() % 16);
      cell.background = static_cast<std::uint8_t>(random() % 16);
    }
    frame.cursorVisible = random() % 2 == 0;
    frame.cursorRow = static_cast<int>(random() % 8);
    frame.cursorColumn = static_cast<int>(random() % 20);
    std::string out;
    writer.Update(frame, out);
    terminal.Feed(out);
    ExpectShows(terminal, frame, ColourDepth::Ansi16);
    if (::testing::Test::HasFatalFailure()) return;
    // If the set stayed on after an update, ASCII letters written next by anything other than the
    // writer would come out as lines.
    ASSERT_FALSE(terminal.lineDrawing) << "step " << step;
  }
}

// The screen laid out on terminals of several sizes.

// Records the frame the terminal would show each time the console waits for a key, then
// types the next key.
class FrameRecorder : public Device {
 public:
  FrameRecorder(std::vector<Key> keys, int rows, int columns)
      : keys_(std::move(keys)), rows_(rows), columns_(columns) {}
  void BeginWait(const Console&) override {}
  Key ReadKey(const Console& console) override {
    // The frame is kept before the key is handed over, so frames[n] is the screen after n keys.
    // When the keys run out, the last frame is still recorded before ProgramExit ends the program
    // under test.
    frames.push_back(ComposeFrame(console, rows_, columns_, ColourDepth::Ansi16, 0));
    if (next_ >= keys_.size()) throw ProgramExit{3};
    return keys_[next_++];
  }
  void Beep() override {}
  void Finish(const Console&, int) override {}

  std::vector<TerminalFrame> frames;

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  int rows_, columns_;
};

std::u32string RowText(const TerminalFrame& frame, int row) {
  std::u32string out;
  for (int column = 0; column < frame.columns; ++column) out += frame.At(row, column).character;
  return out;
}

TEST(ComposeFrame, TextScreenCentredWithBackgroundsModEight) {
  FrameRecorder device({}, 40, 100);
  Console console(device);
  console.SetColours(14, 9);
  // The codes 0xC9 and 0xCD are a double corner and a double line, expected below as U+2554 and
  // U+2550. Background 9 comes out as 1, as only its lower three bits count.
  console.PrintText("\xC9\xCD", false);
  console.SetColours(0, 7);
  // The console counts from 1, the frame from 0. Its last cell, 25 and 80, is therefore frame row
  // 7 + 24 = 31 and column 10 + 79 = 89.
  console.MoveCursor(25, 80);
  console.PrintText("x", false);
  const TerminalFrame frame = ComposeFrame(console, 40, 100, ColourDepth::Ansi16, 0);
  ASSERT_EQ(frame.rows, 40);
  ASSERT_EQ(frame.columns, 100);
  // 25 rows in 40 start at row 7; 80 columns in 100 at column 10.
  EXPECT_EQ(frame.At(7, 10), (TerminalCell{U'\u2554', 14, 1}));
  EXPECT_EQ(frame.At(7, 11), (TerminalCell{U'\u2550', 14, 1}));
  EXPECT_EQ(frame.At(7, 12), (TerminalCell{U' ', 7, 0}));
  EXPECT_EQ(frame.At(31, 89), (TerminalCell{U'x', 0, 7}));
  // One cell just outside each side of the screen, and the terminal's corner. These must be
  // default cells, unlike the console's own blanks, which are colour 7 on 0.
  for (const auto& [row, column] : {std::pair{6, 10}, {7, 9}, {7, 90}, {32, 50}, {0, 0}}) {
    EXPECT_EQ(frame.At(row, column), TerminalCell{}) << row << ", " << column;
  }
  EXPECT_FALSE(frame.cursorVisible);
}

TEST(ComposeFrame, CursorWhileReadingAndPastTheEdge) {
  // The line starts at column 78; after three characters the cursor waits past the edge.
  FrameRecorder device({Key::Char('a'), Key::Char('b'), Key::Char('c'), Key::Of(Key::Kind::Enter)},
                       25, 80);
  Console console(device);
  console.MoveCursor(3, 78);
  console.ReadLine("");
  // One frame for each of the four keys. Enter ends the reading, so no fifth key is asked for.
  ASSERT_EQ(device.frames.size(), 4u);
  EXPECT_TRUE(device.frames[0].cursorVisible);
  EXPECT_EQ(device.frames[0].cursorRow, 2);
  EXPECT_EQ(device.frames[0].cursorColumn, 77);
  // After two characters the cursor is properly in the last column; after the third it would be
  // one further and is held there, so both frames show column 79.
  EXPECT_EQ(device.frames[2].cursorColumn, 79);
  EXPECT_EQ(device.frames[3].cursorRow, 2);
  EXPECT_EQ(device.frames[3].cursorColumn, 79);  // column 81 shows at column 80
  EXPECT_EQ(RowText(device.frames[3], 2).substr(77), U"abc");
}

TEST(ComposeFrame, NoticeWhereTheTerminalIsTooSmall) {
  FrameRecorder device({}, 20, 60);
  Console console(device);
  console.SetColours(15, 1);
  console.PrintText("VELKAN", false);
  // Too small both ways, then one row short, then one column short: 80 x 25 is the exact limit.
  // The pairs are rows and columns, while the notice names the columns first.
  for (const auto& [rows, columns] : {std::pair{20, 60}, {24, 80}, {25, 79}}) {
    const TerminalFrame frame = ComposeFrame(console, rows, columns, ColourDepth::Direct, 0);
    const std::string text = "Please enlarge the terminal to 80 x 25 (it has " +
                             std::to_string(columns) + " x " + std::to_string(rows) + ").";
    std::u32string notice(text.begin(), text.end());
    notice = notice.substr(0, columns);
    notice.resize(columns, U' ');
    EXPECT_EQ(RowText(frame, 0), notice);
    for (int row = 1; row < rows; ++row) {
      EXPECT_EQ(RowText(frame, row), std::u32string(columns, U' ')) << "row " << row;
    }
    // The notice uses the terminal's own colours and takes over neither the 15 on 1 set above nor
    // any of the screen's text.
    for (const TerminalCell& cell : frame.cells) {
      EXPECT_EQ(cell.foreground, kTerminalDefault);
      EXPECT_EQ(cell.background, kTerminalDefault);
    }
    EXPECT_FALSE(frame.cursorVisible);
  }
  // The graphics screen needs 30 rows.
  console.SelectGraphicsScreen();
  // 29 rows would be enough for the text screen, so the notice must go by the screen that is
  // selected at the moment.
  const TerminalFrame frame = ComposeFrame(console, 29, 80, ColourDepth::Direct, 0);
  EXPECT_EQ(RowText(frame, 0).substr(0, 38), U"Please enlarge the terminal to 80 x 30");
}

// A narrow terminal: the notice wrapped at blanks, the sizes kept whole where they fit on a line,
// as many rows as there are; only a word wider than the terminal is cut.
TEST(ComposeFrame, NoticeWrappedToTheWidth) {
  using Lines = std::vector<std::string>;
  // The arguments are the rows needed, then the rows and the columns there are. "Please enlarge
  // the" has 18 characters, so "terminal" no longer fits in 20 and starts the next line.
  EXPECT_EQ(SmallTerminalNotice(25, 10, 20),
            (Lines{"Please enlarge the", "terminal to 80 x 25", "(it has 20 x 10)."}));
  EXPECT_EQ(SmallTerminalNotice(30, 24, 40),
            (Lines{"Please enlarge the terminal to 80 x 30", "(it has 40 x 24)."}));
  EXPECT_EQ(SmallTerminalNotice(25, 30, 12),
            (Lines{"Please", "enlarge the", "terminal to", "80 x 25", "(it has", "12 x 30)."}));
  EXPECT_EQ(SmallTerminalNotice(25, 2, 20), (Lines{"Please enlarge the", "terminal to 80 x 25"}));
  // At a width of 6 the seven letters of "enlarge" are cut after six, and the rest shares its line
  // with the next word. "80 x 25" also has seven characters, so it breaks at a blank. The nine
  // lines just fill the nine rows.
  EXPECT_EQ(SmallTerminalNotice(25, 9, 6), (Lines{"Please", "enlarg", "e the", "termin", "al to",
                                                  "80 x", "25 (it", "has 6", "x 9)."}));
  EXPECT_EQ(SmallTerminalNotice(25, 0, 20), Lines{});

  FrameRecorder device({}, 10, 20);
  Console console(device);
  const TerminalFrame frame = ComposeFrame(console, 10, 20, ColourDepth::Direct, 0);
  EXPECT_EQ(RowText(frame, 0), U"Please enlarge the  ");
  EXPECT_EQ(RowText(frame, 1), U"terminal to 80 x 25 ");
  EXPECT_EQ(RowText(frame, 2), U"(it has 20 x 10).   ");
  for (int row = 3; row < 10; ++row) EXPECT_EQ(RowText(frame, row), std::u32string(20, U' '));
}

TEST(ComposeFrame, GraphicsScreenTextOnBlackAndBraille) {
  FrameRecorder device({}, 30, 80);
  Console console(device);
  console.SelectGraphicsScreen();
  // These are pixels: the top edge at y 17 falls in the upper dots of frame row 1, and the bottom
  // edge at y 463 in the lower dots of row 28. The fill starts one pixel inside the corner.
  console.DrawBox(1, 17, 638, 463);
  console.FillRegion(2, 18, 1, 15);
  console.SetColours(14, 0);
  console.MoveCursor(5, 44);
  console.PrintText("+Vcc", false);
  const TerminalFrame frame = ComposeFrame(console, 30, 80, ColourDepth::Palette256, 0);
  EXPECT_EQ(frame.At(4, 43), (TerminalCell{U'+', 14, 0}));
  EXPECT_EQ(frame.At(4, 46), (TerminalCell{U'c', 14, 0}));
  // The frame's corner, edge and inside, white on the blue field.
  EXPECT_EQ(frame.At(1, 0), (TerminalCell{U'\u284F', 15, 1}));
  // U+2809 has only the two top dots, 0x01 and 0x08. The corner beside it adds the whole left
  // column, and the right corner, 0xB9, has the right column and the top left dot.
  EXPECT_EQ(frame.At(1, 40), (TerminalCell{U'\u2809', 15, 1}));
  EXPECT_EQ(frame.At(1, 79), (TerminalCell{U'\u28B9', 15, 1}));
  EXPECT_EQ(frame.At(10, 0), (TerminalCell{U'\u2847', 15, 1}));
  // A cell with no line through it is a blank with both colours set to the field's. Below the
  // frame the same holds for black.
  EXPECT_EQ(frame.At(10, 40), (TerminalCell{U' ', 1, 1}));
  EXPECT_EQ(frame.At(28, 40), (TerminalCell{U'\u28C0', 15, 1}));
  EXPECT_EQ(frame.At(29, 40), (TerminalCell{U' ', 0, 0}));
  for (int row = 1; row <= 30; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // Text takes the place of the drawing in its cell, so such cells cannot be compared with the
      // braille. The console's rows and columns count from 1, hence the - 1 for the frame.
      if (console.CellAt(row, column).hasText) continue;
      const BrailleCell braille = CellAsBraille(console.Canvas(), row, column);
      ASSERT_EQ(frame.At(row - 1, column - 1),
                (TerminalCell{braille.character, braille.foreground, braille.background}));
    }
  }
  // Under an image the cells stay blank: all 30 rows, or the first 29 with the last in cells.
  const TerminalFrame under = ComposeFrame(console, 30, 80, ColourDepth::Palette256, 30);
  for (const TerminalCell& cell : under.cells) ASSERT_EQ(cell, TerminalCell{});
  // The last number is how many rows from the top the image covers. With 29, row 29 must equal the
  // one composed without an image.
  const TerminalFrame above = ComposeFrame(console, 30, 80, ColourDepth::Palette256, 29);
  for (int row = 0; row < 30; ++row) {
    for (int column = 0; column < 80; ++column) {
      ASSERT_EQ(above.At(row, column), row < 29 ? TerminalCell{} : frame.At(row, column))
          << row << ", " << column;
    }
  }
}

// A locale that is not UTF-8: the text screen's frames in line drawing and its other
// characters in ASCII; the graphics screen's drawing as the ASCII shapes of its braille cells,
// in the same colours.
TEST(ComposeFrame, AsciiAndLineDrawing) {
  FrameRecorder device({}, 30, 80);
  Console console(device);
  console.SetColours(14, 9);
  console.PrintText("\xC9\xCD\xBB", false);
  console.SetColours(0, 7);
  // The text follows the three frame characters, so it is read from column 3. Code 0xEA becomes
  // 'O' and 0x82 becomes 'e', each in one cell, which keeps the columns aligned.
  console.PrintText("22.6 K\xEA \x82", false);
  const TerminalFrame text = ComposeFrame(console, 25, 80, ColourDepth::Ansi16, 0, Glyphs::Ascii);
  EXPECT_EQ(text.At(0, 0), (TerminalCell{LineDrawing('l'), 14, 1}));
  EXPECT_EQ(text.At(0, 1), (TerminalCell{LineDrawing('q'), 14, 1}));
  EXPECT_EQ(text.At(0, 2), (TerminalCell{LineDrawing('k'), 14, 1}));
  EXPECT_EQ(RowText(text, 0).substr(3, 9), U"22.6 KO e");

  console.SelectGraphicsScreen();
  console.DrawBox(1, 17, 638, 463);
  console.FillRegion(2, 18, 1, 15);
  console.SetColours(14, 0);
  console.MoveCursor(19, 12);
  console.PrintText("22.6 K\xEA", false);
  const TerminalFrame frame =
      ComposeFrame(console, 30, 80, ColourDepth::Palette256, 0, Glyphs::Ascii);
  EXPECT_EQ(RowText(frame, 18).substr(11, 7), U"22.6 KO");
  EXPECT_EQ(frame.At(18, 17), (TerminalCell{U'O', 14, 0}));
  // The corner cells have a full column and a top dot, which reads as '+'; the 78 cells between
  // them have only the two top dots, which read as '-'.
  EXPECT_EQ(RowText(frame, 1), U"+" + std::u32string(78, U'-') + U"+");
  EXPECT_EQ(frame.At(10, 0), (TerminalCell{U'|', 15, 1}));
  EXPECT_EQ(frame.At(10, 79), (TerminalCell{U'|', 15, 1}));
  EXPECT_EQ(frame.At(28, 40), (TerminalCell{U'_', 15, 1}));
  for (int row = 1; row <= 30; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (console.CellAt(row, column).hasText) continue;
      // The braille cell is worked out first and only its character is replaced, so shape and
      // colours come from the same dots as in the UTF-8 case.
      const BrailleCell braille = CellAsBraille(console.Canvas(), row, column);
      ASSERT_EQ(frame.At(row - 1, column - 1),
                (TerminalCell{static_cast<unsigned char>(BrailleInAscii(braille.character)),
                              braille.foreground, braille.background}));
    }
  }
}

}  // namespace
}  // namespace quillden
