// The graphics screen's drawing operations, pixel by pixel.
#include "console/graphics.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "console/font.h"
#include "support/harness.h"

namespace quillden {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of `canvas` that is not 0.
PixelSet Lit(const GraphicsCanvas& canvas) {
  PixelSet lit;
  for (int y = 0; y < GraphicsCanvas::kHeight; ++y) {
    for (int x = 0; x < GraphicsCanvas::kWidth; ++x) {
      if (canvas.Pixel(x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

PixelSet Offsets(const PixelSet& pixels, int x, int y) {
  PixelSet out;
  for (auto [px, py] : pixels) out.insert({px - x, py - y});
  return out;
}

struct LineCase {
  int x1, y1, x2, y2;
  PixelSet pixels;
};

class DrawLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DrawLineTest, PlotsExactlyTheseAndEndsAtTheSecondPoint) {
  const LineCase& c = GetParam();
  GraphicsCanvas canvas;
  canvas.DrawLine(c.x1, c.y1, c.x2, c.y2, 15);
  EXPECT_EQ(Lit(canvas), c.pixels);
  EXPECT_EQ(canvas.CurrentPoint(), (Point{c.x2, c.y2}));
  for (auto [x, y] : c.pixels) EXPECT_EQ(canvas.Pixel(x, y), 15);
}

PixelSet HorizontalRun(int fromX, int toX, int y) {
  PixelSet out;
  for (int x = fromX; x <= toX; ++x) out.insert({x, y});
  return out;
}

PixelSet Join(PixelSet a, const PixelSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

PixelSet Transposed(const PixelSet& pixels) {
  PixelSet out;
  for (auto [x, y] : pixels) out.insert({y, x});
  return out;
}

// (0,0)-(10,1): e starts at 4 - 10 and reaches 0 after two steps, so y turns at x = 3.
const PixelSet kShallow = Join(HorizontalRun(0, 2, 0), HorizontalRun(3, 10, 1));

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawLineTest,
    ::testing::Values(LineCase{0, 0, 10, 1, kShallow},
                      // Drawn from the end with the smaller x, whichever comes first.
                      LineCase{10, 1, 0, 0, kShallow},
                      // Rising: y steps towards the other end.
                      LineCase{0, 11, 10, 10,
                               Join(HorizontalRun(0, 2, 11), HorizontalRun(3, 10, 10))},
                      // Steep: y is the major coordinate.
                      LineCase{0, 0, 1, 10, Transposed(kShallow)},
                      LineCase{5, 3, 5, 3, PixelSet{{5, 3}}},
                      LineCase{2, 7, 2, 4, PixelSet{{2, 4}, {2, 5}, {2, 6}, {2, 7}}},
                      LineCase{0, 0, 3, 3, PixelSet{{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
                      // e = 4 - 3 >= 0 at once: the minor step comes on the first pixel.
                      LineCase{0, 0, 3, 1, PixelSet{{0, 0}, {1, 1}, {2, 1}, {3, 1}}}));

TEST(DrawCircle, RadiusTwoIsTwelvePixels) {
  GraphicsCanvas canvas;
  canvas.DrawCircle(100, 50, 2, 15);
  const PixelSet expected = {{0, 2},  {0, -2},  {2, 0}, {-2, 0}, {1, 2},  {-1, 2},
                             {1, -2}, {-1, -2}, {2, 1}, {2, -1}, {-2, 1}, {-2, -1}};
  EXPECT_EQ(Offsets(Lit(canvas), 100, 50), expected);
}

TEST(DrawCircle, RadiusThreeIsSixteenPixels) {
  GraphicsCanvas canvas;
  canvas.DrawCircle(20, 30, 3, 14);
  const PixelSet expected = {{0, 3},  {0, -3},  {3, 0},  {-3, 0}, {1, 3},  {-1, 3},
                             {1, -3}, {-1, -3}, {3, 1},  {3, -1}, {-3, 1}, {-3, -1},
                             {2, 2},  {2, -2},  {-2, 2}, {-2, -2}};
  EXPECT_EQ(Offsets(Lit(canvas), 20, 30), expected);
  EXPECT_EQ(canvas.Pixel(23, 30), 14);
}

TEST(DrawCircle, RadiusIsRoundedToWholePixels) {
  GraphicsCanvas two, nearlyTwo;
  two.DrawCircle(100, 100, 2, 15);
  nearlyTwo.DrawCircle(100, 100, 2.4f, 15);
  EXPECT_EQ(Lit(nearlyTwo), Lit(two));
}

TEST(DrawCircle, PartlyOffTheScreenIsClipped) {
  GraphicsCanvas canvas;
  canvas.DrawCircle(0, 0, 3, 15);
  EXPECT_EQ(Lit(canvas), (PixelSet{{0, 3}, {3, 0}, {1, 3}, {3, 1}, {2, 2}}));
}

// A right triangle whose hypotenuse is a one-pixel diagonal: pixels touching only by a corner
// do not connect, so the paint stays on its side.
TEST(FillRegion, StopsAtADiagonalOnePixelBorder) {
  GraphicsCanvas canvas;
  canvas.DrawLine(10, 10, 50, 50, 15);
  canvas.DrawLine(10, 10, 10, 50, 15);
  canvas.DrawLine(10, 50, 50, 50, 15);
  canvas.FillRegion(12, 40, 1, 15);
  for (int y = 0; y < GraphicsCanvas::kHeight; ++y) {
    for (int x = 0; x < GraphicsCanvas::kWidth; ++x) {
      const bool border = (x == y && x >= 10 && x <= 50) || (x == 10 && y >= 10 && y <= 50) ||
                          (y == 50 && x >= 10 && x <= 50);
      const bool inside = x > 10 && y < 50 && x < y;
      const int expected = border ? 15 : inside ? 1 : 0;
      ASSERT_EQ(canvas.Pixel(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST(FillRegion, PaintsThroughOtherColoursAndStopsAtTheScreenEdge) {
  GraphicsCanvas canvas;
  canvas.DrawBox(0, 0, 20, 10, 15);
  canvas.DrawLine(5, 1, 5, 9, 14);  // not the border colour: painted over
  canvas.FillRegion(1, 1, 1, 15);
  EXPECT_EQ(canvas.Pixel(5, 5), 1);
  EXPECT_EQ(canvas.Pixel(19, 9), 1);
  EXPECT_EQ(canvas.Pixel(21, 5), 0);
  canvas.FillRegion(30, 30, 4, 15);  // the whole outside, up to the screen's edges
  EXPECT_EQ(canvas.Pixel(639, 479), 4);
  EXPECT_EQ(canvas.Pixel(21, 0), 4);
  EXPECT_EQ(canvas.Pixel(10, 5), 1);
}

// Pixels already in the paint colour do not stop the fill; only the border colour does.
TEST(FillRegion, PassesThroughPixelsOfThePaintColour) {
  GraphicsCanvas canvas;
  canvas.DrawBox(0, 0, 20, 10, 15);
  canvas.DrawLine(10, 1, 10, 9, 1);
  canvas.DrawLine(11, 1, 19, 9, 15);  // a diagonal border on the far side
  canvas.FillRegion(1, 1, 1, 15);
  EXPECT_EQ(canvas.Pixel(11, 9), 1);
  EXPECT_EQ(canvas.Pixel(18, 9), 1);
  EXPECT_EQ(canvas.Pixel(12, 1), 0);  // beyond the diagonal
  EXPECT_EQ(canvas.Pixel(19, 8), 0);
}

TEST(FillRegion, EndsOnARegionAlreadyInThePaintColourAndOnABorderSeed) {
  GraphicsCanvas canvas;
  canvas.DrawBox(0, 0, 20, 10, 15);
  canvas.FillRegion(1, 1, 1, 15);
  canvas.FillRegion(1, 1, 1, 15);
  EXPECT_EQ(canvas.Pixel(19, 9), 1);
  canvas.FillRegion(0, 0, 2, 15);  // the seed is on the border: nothing to paint
  EXPECT_EQ(canvas.Pixel(0, 0), 15);
  EXPECT_EQ(canvas.Pixel(1, 1), 1);
}

struct PathCase {
  const char* path;
  int dx, dy;
};

class DrawPathMove : public ::testing::TestWithParam<PathCase> {};

TEST_P(DrawPathMove, DrawsFromTheCurrentPointToTheMovedPoint) {
  const PathCase& c = GetParam();
  GraphicsCanvas canvas;
  canvas.SetPoint(100, 100, 15);
  EXPECT_TRUE(canvas.DrawPath(c.path, 15));
  EXPECT_EQ(canvas.CurrentPoint(), (Point{100 + c.dx, 100 + c.dy}));
  GraphicsCanvas line;
  line.DrawLine(100, 100, 100 + c.dx, 100 + c.dy, 15);
  EXPECT_EQ(Lit(canvas), Lit(line));
  EXPECT_EQ(Lit(canvas).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Letters, DrawPathMove,
                         ::testing::Values(PathCase{"U3", 0, -3}, PathCase{"D3", 0, 3},
                                           PathCase{"L3", -3, 0}, PathCase{"R3", 3, 0},
                                           PathCase{"E3", 3, -3}, PathCase{"F3", 3, 3},
                                           PathCase{"G3", -3, 3}, PathCase{"H3", -3, -3}));

TEST(DrawPath, MovesFollowOneAnother) {
  GraphicsCanvas canvas;
  canvas.SetPoint(10, 10, 15);
  EXPECT_TRUE(canvas.DrawPath("R2D2L2U2", 15));
  EXPECT_EQ(canvas.CurrentPoint(), (Point{10, 10}));
  EXPECT_EQ(
      Lit(canvas),
      (PixelSet{{10, 10}, {11, 10}, {12, 10}, {12, 11}, {12, 12}, {11, 12}, {10, 12}, {10, 11}}));
  EXPECT_TRUE(canvas.DrawPath("D170", 15));
  EXPECT_EQ(canvas.CurrentPoint(), (Point{10, 180}));
  EXPECT_EQ(canvas.Pixel(10, 180), 15);
}

TEST(DrawPath, StopsAtAPieceThatIsNoMove) {
  GraphicsCanvas canvas;
  canvas.SetPoint(10, 10, 15);
  EXPECT_FALSE(canvas.DrawPath("R2X4D2", 15));
  EXPECT_EQ(canvas.CurrentPoint(), (Point{12, 10}));
  EXPECT_EQ(Lit(canvas).size(), 3u);
}

TEST(SetPoint, PlotsOnePixelThatBecomesCurrent) {
  GraphicsCanvas canvas;
  canvas.SetPoint(639, 479, 9);
  EXPECT_EQ(Lit(canvas), (PixelSet{{639, 479}}));
  EXPECT_EQ(canvas.Pixel(639, 479), 9);
  EXPECT_EQ(canvas.CurrentPoint(), (Point{639, 479}));
}

TEST(DrawBox, DrawsTheFourSidesOnly) {
  for (auto [x1, y1, x2, y2] : {std::tuple{2, 3, 6, 5}, std::tuple{6, 5, 2, 3}}) {
    GraphicsCanvas canvas;
    canvas.DrawBox(x1, y1, x2, y2, 15);
    PixelSet expected = Join(HorizontalRun(2, 6, 3), HorizontalRun(2, 6, 5));
    expected.insert({2, 4});
    expected.insert({6, 4});
    EXPECT_EQ(Lit(canvas), expected);
  }
}

TEST(GraphicsScreen, SelectingItClearsThePixelsAndDrawsInColour15) {
  testing::Harness h;
  Console& c = h.console;
  c.SelectGraphicsScreen();
  c.SetColours(14, 0);
  c.DrawLine(0, 0, 639, 479);
  c.SelectGraphicsScreen();
  EXPECT_TRUE(Lit(c.Canvas()).empty());
  EXPECT_EQ(c.Foreground(), 15);
  c.DrawLine(3, 4, 5, 4);
  EXPECT_EQ(c.Canvas().Pixel(4, 4), 15);
  c.SetColours(1, 7);  // only the foreground counts here
  c.DrawCircle(50, 50, 2);
  c.DrawBox(100, 100, 110, 110);
  c.SetPoint(200, 200);
  c.DrawPath("R5");
  c.FillRegion(105, 105, 4, 1);
  EXPECT_EQ(c.Canvas().Pixel(50, 52), 1);
  EXPECT_EQ(c.Canvas().Pixel(110, 100), 1);
  EXPECT_EQ(c.Canvas().Pixel(205, 200), 1);
  EXPECT_EQ(c.Canvas().Pixel(105, 105), 4);
  EXPECT_EQ(c.Canvas().Pixel(100, 105), 1);
}

TEST(GraphicsText, APrintedCharacterReplacesItsWholeCell) {
  testing::Harness h;
  Console& c = h.console;
  c.SelectGraphicsScreen();
  c.FillRegion(0, 0, 1, 15);  // every pixel blue
  c.SetColours(14, 0);
  c.MoveCursor(3, 5);
  c.PrintText("A ", false);
  const Glyph& a = Font8x16()[static_cast<unsigned char>('A')];
  int glyphPixels = 0;
  for (int y = 32; y < 48; ++y) {
    for (int x = 32; x < 40; ++x) {
      const bool on = (a[y - 32] >> (7 - (x - 32))) & 1;
      EXPECT_EQ(c.Canvas().Pixel(x, y), on ? 14 : 0) << x << "," << y;
      glyphPixels += on;
    }
    for (int x = 40; x < 48; ++x) EXPECT_EQ(c.Canvas().Pixel(x, y), 0);  // the blank
  }
  EXPECT_GT(glyphPixels, 10);
  for (int y = 31; y <= 48; ++y) {
    EXPECT_EQ(c.Canvas().Pixel(31, y), 1);
    EXPECT_EQ(c.Canvas().Pixel(48, y), 1);
  }
  for (int x = 31; x <= 48; ++x) {
    EXPECT_EQ(c.Canvas().Pixel(x, 31), 1);
    EXPECT_EQ(c.Canvas().Pixel(x, 48), 1);
  }
}

TEST(GraphicsText, ScrollingTextRowsMovesTheirPixels) {
  GraphicsCanvas canvas;
  for (int y = 0; y < GraphicsCanvas::kHeight; ++y) {
    for (int x = 0; x < GraphicsCanvas::kWidth; ++x) canvas.Plot(x, y, (x + y) % 16);
  }
  canvas.ScrollTextRows(1, 29, 0);
  for (int y = 0; y < GraphicsCanvas::kHeight; ++y) {
    for (int x = 0; x < GraphicsCanvas::kWidth; ++x) {
      const int expected = y < 448 ? (x + y + 16) % 16 : y < 464 ? 0 : (x + y) % 16;
      ASSERT_EQ(canvas.Pixel(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
}

// A line ended on row 30 moves rows 1 to 29 up one text row, pixels and text together.
TEST(GraphicsText, LineEndOnTheLastRowScrollsTheDrawingUp) {
  testing::Harness h;
  Console& c = h.console;
  c.SelectGraphicsScreen();
  c.DrawBox(1, 17, 638, 463);
  c.SetPoint(300, 470);
  c.MoveCursor(30, 20);
  c.PrintText("x", true);
  EXPECT_EQ(c.Canvas().Pixel(300, 1), 15);    // the box's top side, one row higher
  EXPECT_EQ(c.Canvas().Pixel(300, 447), 15);  // its bottom side
  EXPECT_EQ(c.Canvas().Pixel(300, 463), 0);   // row 29 is blank now
  EXPECT_EQ(c.Canvas().Pixel(300, 470), 15);  // row 30 stays
  EXPECT_EQ(c.CellAt(30, 20).code, 'x');
  EXPECT_EQ(c.CursorRow(), 29);
}

}  // namespace
}  // namespace quillden
