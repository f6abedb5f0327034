// The drawn result screens: every pixel against a reference drawn from the drawings' tables,
// the places the drawings promise, and the text layer of labels.
#include <gtest/gtest.h>

#include <vector>

#include "result_expectations.h"
#include "screens/steps.h"
#include "support/harness.h"

namespace quillden {
namespace {

using testing::ExpectedLabel;
using testing::GlyphPixel;
using testing::Harness;
using testing::LayerBuilder;
using testing::SameScreen;

using Polyline = std::vector<Point>;
struct Ring {
  int x, y, radius;
};

struct Reference {
  int panelTop, panelSeedY;
  std::vector<Polyline> lines;  // drawn after the frame and the panel are filled
  std::vector<Ring> circles;
  std::vector<ExpectedLabel> labels;
};

// Each resistor's zig-zag, from its upper end down, 60 pixels long.
Polyline ZigZagDown(int x, int y) {
  return {{x, y},          {x + 5, y + 5},  {x - 5, y + 15}, {x + 5, y + 25},
          {x - 5, y + 35}, {x + 5, y + 45}, {x - 5, y + 55}, {x, y + 60}};
}

Reference DualReference() {
  return {280,
          281,
          {{{390, 147}, {460, 147}},
           {{465, 147}, {512, 147}},
           {{273, 170}, {319, 170}},
           {{188, 115}, {319, 115}},
           {{188, 115}, {148, 115}},
           {{143, 115}, {103, 115}},
           {{273, 248}, {426, 248}},
           {{208, 240}, {228, 240}},
           {{211, 245}, {225, 245}},
           {{214, 250}, {222, 250}},
           {{415, 337}, {435, 337}},
           {{418, 342}, {432, 342}},
           {{421, 347}, {429, 347}},
           {{319, 95}, {319, 190}},
           {{460, 137}, {460, 157}},
           {{465, 137}, {465, 157}},
           {{360, 166}, {360, 200}},
           {{360, 85}, {360, 124}},
           {{148, 105}, {148, 125}},
           {{143, 105}, {143, 125}},
           {{218, 115}, {218, 150}},
           {{425, 147}, {425, 177}},
           ZigZagDown(425, 177),
           {{425, 237}, {425, 257}},
           ZigZagDown(425, 257),
           {{425, 317}, {425, 337}},
           {{218, 210}, {218, 240}},
           {{273, 170}, {273, 248}},
           {{319, 95}, {390, 147}},
           {{319, 190}, {390, 147}},
           {{218, 150},
            {223, 155},
            {213, 165},
            {223, 175},
            {213, 185},
            {223, 195},
            {213, 205},
            {218, 210}}},
          {{515, 147, 3},
           {100, 115, 3},
           {218, 115, 2},
           {425, 147, 2},
           {425, 248, 2},
           {360, 203, 3},
           {360, 83, 3}},
          testing::kDualLabels};
}

Reference SingleReference() {
  return {250,
          266,
          {{{390, 147}, {460, 147}},
           {{465, 147}, {512, 147}},
           {{273, 170}, {319, 170}},
           {{188, 125}, {319, 125}},
           {{188, 125}, {148, 125}},
           {{143, 125}, {103, 125}},
           {{273, 248}, {426, 248}},
           {{208, 240}, {228, 240}},
           {{211, 245}, {225, 245}},
           {{214, 250}, {222, 250}},
           {{319, 95}, {319, 190}},
           {{460, 137}, {460, 157}},
           {{465, 137}, {465, 157}},
           {{360, 166}, {360, 200}},
           {{350, 200}, {370, 200}},
           {{353, 205}, {367, 205}},
           {{356, 210}, {364, 210}},
           {{360, 85}, {360, 124}},
           {{148, 115}, {148, 135}},
           {{143, 115}, {143, 135}},
           {{218, 100}, {218, 150}},
           // R1 from (218, 100) up to (218, 40), then its lead to (218, 30).
           {{218, 100},
            {213, 95},
            {223, 85},
            {213, 75},
            {223, 65},
            {213, 55},
            {223, 45},
            {218, 40},
            {218, 30}},
           {{425, 147}, {425, 177}},
           ZigZagDown(425, 177),
           {{425, 237}, {425, 257}},
           ZigZagDown(425, 257),
           {{425, 317}, {425, 347}},
           {{415, 347}, {435, 347}},
           {{415, 352}, {435, 352}},
           {{425, 352}, {425, 382}},
           {{415, 382}, {435, 382}},
           {{418, 387}, {432, 387}},
           {{421, 392}, {429, 392}},
           {{218, 210}, {218, 240}},
           {{273, 170}, {273, 248}},
           {{319, 95}, {390, 147}},
           {{319, 190}, {390, 147}},
           {{218, 150},
            {223, 155},
            {213, 165},
            {223, 175},
            {213, 185},
            {223, 195},
            {213, 205},
            {218, 210}}},
          {{515, 147, 3},
           {100, 125, 3},
           {218, 125, 2},
           {218, 26, 3},
           {425, 147, 2},
           {425, 248, 2},
           {360, 83, 3}},
          testing::kSingleLabels};
}

GraphicsCanvas Draw(const Reference& r) {
  GraphicsCanvas canvas;
  canvas.DrawBox(1, 17, 638, 463, 15);
  canvas.FillRegion(2, 18, 1, 15);
  canvas.DrawBox(8, r.panelTop, 190, 450, 15);
  canvas.FillRegion(9, r.panelSeedY, 0, 15);
  canvas.DrawLine(70, r.panelTop, 70, 450, 15);
  for (const Polyline& line : r.lines) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      canvas.DrawLine(line[i - 1].x, line[i - 1].y, line[i].x, line[i].y, 15);
    }
  }
  for (const Ring& ring : r.circles) canvas.DrawCircle(ring.x, ring.y, ring.radius, 15);
  for (const ExpectedLabel& label : r.labels) {
    for (std::size_t i = 0; i < label.text.size(); ++i) {
      canvas.PutGlyph(label.row, label.column + static_cast<int>(i),
                      static_cast<std::uint8_t>(label.text[i]), 15);
    }
  }
  return canvas;
}

::testing::AssertionResult SamePixels(const GraphicsCanvas& expected,
                                      const GraphicsCanvas& actual) {
  int differ = 0;
  auto failure = ::testing::AssertionFailure();
  for (int y = 0; y < GraphicsCanvas::kHeight; ++y) {
    for (int x = 0; x < GraphicsCanvas::kWidth; ++x) {
      if (expected.Pixel(x, y) == actual.Pixel(x, y)) continue;
      if (++differ <= 20) {
        failure << "\n(" << x << ", " << y << "): expected " << int(expected.Pixel(x, y))
                << ", got " << int(actual.Pixel(x, y));
      }
    }
  }
  if (differ == 0) return ::testing::AssertionSuccess();
  return failure << "\n" << differ << " pixels differ";
}

// Is (x, y) in a cell of one of `labels`?
const ExpectedLabel* LabelAt(const std::vector<ExpectedLabel>& labels, int x, int y) {
  for (const ExpectedLabel& label : labels) {
    const int column = x / 8 + 1, row = y / 16 + 1;
    if (row == label.row && column >= label.column &&
        column < label.column + static_cast<int>(label.text.size())) {
      return &label;
    }
  }
  return nullptr;
}

struct Screen {
  const char* name;
  void (*step)(Session&);
  Reference (*reference)();
  int panelTop;
};

void PrintTo(const Screen& screen, std::ostream* os) {
  *os << screen.name;
}

class ResultDrawing : public ::testing::TestWithParam<Screen> {};

TEST_P(ResultDrawing, EveryPixelAsTheTablesDrawIt) {
  Harness h;
  EXPECT_EQ(h.Run(GetParam().step), -1);
  EXPECT_TRUE(SamePixels(Draw(GetParam().reference()), h.console.Canvas()));
}

TEST_P(ResultDrawing, FrameBlueFieldAndBlackPanelBox) {
  Harness h;
  h.Run(GetParam().step);
  const GraphicsCanvas& canvas = h.console.Canvas();
  const std::vector<ExpectedLabel> labels = GetParam().reference().labels;
  const int top = GetParam().panelTop;
  for (int y = 0; y < GraphicsCanvas::kHeight; ++y) {
    for (int x = 0; x < GraphicsCanvas::kWidth; ++x) {
      const int p = canvas.Pixel(x, y);
      if (const ExpectedLabel* label = LabelAt(labels, x, y)) {
        const std::uint8_t code = label->text[x / 8 + 1 - label->column];
        ASSERT_EQ(p, GlyphPixel(code, 15, x, y)) << label->text << " at " << x << "," << y;
        continue;
      }
      const bool outsideFrame = x == 0 || x == 639 || y <= 16 || y >= 464;
      const bool frame = !outsideFrame && (x == 1 || x == 638 || y == 17 || y == 463);
      const bool panelEdge = (x == 8 || x == 190) && y >= top && y <= 450;
      const bool panelTopOrBottom = (y == top || y == 450) && x >= 8 && x <= 190;
      const bool divider = x == 70 && y >= top && y <= 450;
      const bool inPanel = x > 8 && x < 190 && y > top && y < 450;
      if (outsideFrame) {
        ASSERT_EQ(p, 0) << "outside the frame at " << x << "," << y;
      } else if (frame || panelEdge || panelTopOrBottom || divider) {
        ASSERT_EQ(p, 15) << "line at " << x << "," << y;
      } else if (inPanel) {
        ASSERT_EQ(p, 0) << "panel at " << x << "," << y;
      } else {
        ASSERT_TRUE(p == 1 || p == 15) << "field at " << x << "," << y << " is " << p;
      }
    }
  }
  EXPECT_EQ(canvas.Pixel(2, 18), 1);
  EXPECT_EQ(canvas.Pixel(637, 462), 1);
  EXPECT_EQ(h.console.Foreground(), 15);
}

TEST_P(ResultDrawing, TextLayerHoldsTheLabelsOnly) {
  Harness h;
  h.Run(GetParam().step);
  LayerBuilder expected;
  expected.Labels(GetParam().reference().labels);
  EXPECT_EQ(h.console.Rows(), 30);
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
}

TEST_P(ResultDrawing, NothingHappensWhenReturningToTheMenu) {
  Harness h;
  h.console.SetColours(0, 3);
  h.console.ClearScreen();
  h.console.PrintText("form", true);
  const std::string text = h.Text(), attributes = h.Attributes();
  h.session.menu.SetReturnToMenu();
  EXPECT_EQ(h.Run(GetParam().step), -1);
  EXPECT_EQ(h.console.Mode(), ScreenMode::Text);
  EXPECT_EQ(h.Text(), text);
  EXPECT_EQ(h.Attributes(), attributes);

  // On the graphics screen too, the pixels stay as they were.
  h.console.SelectGraphicsScreen();
  h.console.DrawLine(0, 0, 639, 479);
  h.Run(GetParam().step);
  EXPECT_EQ(h.console.Canvas().Pixel(320, 240), 15);
  EXPECT_EQ(h.console.Canvas().Pixel(2, 18), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultDrawing,
                         ::testing::Values(Screen{"Dual", DrawSchematicDual, DualReference, 280},
                                           Screen{"Single", DrawSchematicSingle, SingleReference,
                                                  250}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lower feedback leg of the dual drawing ends on the top bar of the ground under R3.
TEST(DualDrawing, FeedbackPathEndsOnTheGroundBar) {
  Harness h;
  h.Run(DrawSchematicDual);
  const GraphicsCanvas& canvas = h.console.Canvas();
  for (int y = 317; y <= 337; ++y) EXPECT_EQ(canvas.Pixel(425, y), 15) << y;
  for (int x = 415; x <= 435; ++x) EXPECT_EQ(canvas.Pixel(x, 337), 15) << x;
  EXPECT_EQ(canvas.Pixel(414, 337), 1);
  EXPECT_EQ(canvas.Pixel(436, 337), 1);
  EXPECT_EQ(canvas.Pixel(425, 338), 1);
  // The zig-zags' corners.
  for (Point p : {Point{430, 182}, Point{420, 192}, Point{425, 237}, Point{430, 262},
                  Point{420, 312}, Point{425, 317}}) {
    EXPECT_EQ(canvas.Pixel(p.x, p.y), 15) << p.x << "," << p.y;
  }
}

// The second "+Vcc" stands in text row 2, whose cells cut the frame's top line.
TEST(SingleDrawing, SecondSupplyLabelCutsTheFrame) {
  Harness h;
  h.Run(DrawSchematicSingle);
  const GraphicsCanvas& canvas = h.console.Canvas();
  for (int x = 232; x <= 263; ++x) {
    EXPECT_EQ(canvas.Pixel(x, 17), GlyphPixel("+Vcc"[(x - 232) / 8], 15, x, 17)) << x;
    EXPECT_NE(canvas.Pixel(x, 17), 15) << x;
  }
  EXPECT_EQ(canvas.Pixel(231, 17), 15);
  EXPECT_EQ(canvas.Pixel(264, 17), 15);
}

TEST(SingleDrawing, LeadBelowR1IsOneStraightLine) {
  Harness h;
  h.Run(DrawSchematicSingle);
  const GraphicsCanvas& canvas = h.console.Canvas();
  for (int y = 100; y <= 150; ++y) EXPECT_EQ(canvas.Pixel(218, y), 15) << y;
  for (int y = 30; y <= 40; ++y) EXPECT_EQ(canvas.Pixel(218, y), 15) << y;
  EXPECT_EQ(canvas.Pixel(218, 29), 15);  // the bottom of R1's +Vcc terminal (218, 26)
  EXPECT_EQ(canvas.Pixel(218, 28), 1);
}

}  // namespace
}  // namespace quillden
