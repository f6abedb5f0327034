// Graphics-screen cells as braille characters in the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/terminal/braille.h"

namespace quillden {
namespace {

struct Dot {
  int x, y;  // inside the cell, 0-7 and 0-15
  int colour;
};

struct BrailleCase {
  std::string name;
  int field;  // the colour the cell is filled with first
  std::vector<Dot> pixels;
  char32_t character;
  int foreground, background;
};

std::vector<Dot> Run(int fromX, int toX, int fromY, int toY, int colour) {
  std::vector<Dot> out;
  for (int y = fromY; y <= toY; ++y) {
    for (int x = fromX; x <= toX; ++x) out.push_back({x, y, colour});
  }
  return out;
}

std::vector<Dot> Join(std::vector<Dot> a, const std::vector<Dot>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class CellAsBrailleTest : public ::testing::TestWithParam<BrailleCase> {};

// Each case is drawn into cell (row 7, column 12) and into the last cell (30, 80); the cells
// around stay in another colour, which must not count.
TEST_P(CellAsBrailleTest, DotsAndColours) {
  const BrailleCase& c = GetParam();
  for (auto [row, column] : {std::pair{7, 12}, std::pair{30, 80}}) {
    GraphicsCanvas canvas;
    canvas.Clear(4);
    const int left = 8 * (column - 1), top = 16 * (row - 1);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) canvas.Plot(left + x, top + y, c.field);
    }
    for (const Dot& d : c.pixels) canvas.Plot(left + d.x, top + d.y, d.colour);
    const BrailleCell cell = CellAsBraille(canvas, row, column);
    EXPECT_EQ(static_cast<std::uint32_t>(cell.character), static_cast<std::uint32_t>(c.character))
        << "row " << row << ", column " << column;
    EXPECT_EQ(cell.foreground, c.foreground) << "row " << row << ", column " << column;
    EXPECT_EQ(cell.background, c.background) << "row " << row << ", column " << column;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellAsBrailleTest,
    ::testing::Values(
        BrailleCase{"Empty", 0, {}, U' ', 0, 0}, BrailleCase{"BlueField", 1, {}, U' ', 1, 1},
        // One pixel in the right half, third block row: dot 6.
        BrailleCase{"OnePixel", 1, {{5, 9, 15}}, U'\u2820', 15, 1},
        BrailleCase{"TopLeftPixel", 1, {{0, 0, 15}}, U'\u2801', 15, 1},
        BrailleCase{"BottomRightPixel", 1, {{7, 15, 15}}, U'\u2880', 15, 1},
        // A wire along the top row lights the two top dots; one along the left edge the
        // left column; the two together make a corner.
        BrailleCase{"TopWire", 1, Run(0, 7, 0, 0, 15), U'\u2809', 15, 1},
        BrailleCase{"LeftWire", 1, Run(0, 0, 0, 15, 15), U'\u2847', 15, 1},
        BrailleCase{"Corner", 1, Join(Run(0, 7, 0, 0, 15), Run(0, 0, 0, 15, 15)), U'\u284F', 15, 1},
        BrailleCase{"BottomWire", 1, Run(0, 7, 15, 15, 14), U'\u28C0', 14, 1},
        // The line colour is the most frequent other colour; every differing pixel sets its
        // dot whatever its colour.
        BrailleCase{"TwoColours", 1, Join(Run(0, 3, 0, 1, 15), {{7, 15, 14}}), U'\u2881', 15, 1},
        // Colour 0 is the unlit screen: beside a lit colour it is not the line colour, even
        // where it is the more frequent (the frame's corner beside the screen's black edge).
        BrailleCase{"UnlitEdge", 1, Join(Run(0, 7, 0, 0, 0), Run(0, 7, 1, 1, 15)), U'\u2809', 15,
                    1},
        BrailleCase{"UnlitCorner", 1,
                    Join(Join(Run(0, 0, 0, 15, 0), Run(1, 7, 0, 0, 0)),
                         Join(Run(1, 1, 1, 15, 15), Run(2, 7, 1, 1, 15))),
                    U'\u284F', 15, 1},
        BrailleCase{"BlackAlone", 1, Run(0, 7, 0, 0, 0), U'\u2809', 0, 1},
        // A tie between two line colours goes to the higher number: the panel box's white
        // edge between its black inside and the blue field.
        BrailleCase{"LineTie", 0, Join(Run(6, 6, 0, 15, 15), Run(7, 7, 0, 15, 1)), U'\u28B8', 15,
                    0},
        // The background is the most frequent colour, not colour 0 or the field drawn first.
        BrailleCase{"MostlyWhite", 1, Run(0, 7, 0, 11, 15), U'\u28C0', 1, 15},
        // A tie goes to the lower colour number.
        BrailleCase{"Tie", 14, Run(0, 7, 0, 7, 1), U'\u28E4', 14, 1},
        BrailleCase{"Full", 1, Run(0, 7, 0, 15, 15), U' ', 15, 15}),
    [](const ::testing::TestParamInfo<BrailleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillden
