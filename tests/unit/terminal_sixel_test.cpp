// The sixel side of the terminal device: recognising a terminal that has sixel graphics, and
// fitting the graphics screen to its cells.
#include <gtest/gtest.h>

#include <algorithm>

#include "devices/terminal/sixel_image.h"

namespace quillden {
namespace {

TEST(DeviceAttributes, SixelIsAttributeFour) {
  const struct {
    const char* answer;
    bool complete, sixel;
  } cases[] = {
      {"\x1b[?63;1;2;4;6;9;15;22c", true, true},  // a VT340 (xterm -ti vt340)
      {"\x1b[?62;4c", true, true},
      {"\x1b[?1;2c", true, false},       // VT100 with advanced video (tmux)
      {"\x1b[?6c", true, false},         // the Linux console
      {"\x1b[?4;6c", true, false},       // 4 as the device class is not sixel
      {"\x1b[?65;14;22c", true, false},  // 14 is not 4
      {"\x1b[?64;1;2;6;9;15;18;21;22;44c", true, false},
      {"typed\x1b[?62;9;4c", true, true},  // keys typed before the answer
      {"\x1b[?63;1;4", false, false},      // not complete yet
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeviceAttributesComplete(c.answer), c.complete) << c.answer + 1;
    EXPECT_EQ(DeviceAttributesHaveSixel(c.answer), c.sixel) << c.answer + 1;
  }
}

// A blue field with one-pixel white lines: a horizontal one at y = 17 and a vertical one at
// x = 1 (the result screen's frame), and a yellow dot at (300, 200).
GraphicsCanvas Drawing() {
  GraphicsCanvas canvas;
  canvas.FillRegion(0, 0, 1, 15);
  canvas.DrawLine(0, 17, 639, 17, 15);
  canvas.DrawLine(1, 0, 1, 479, 15);
  canvas.Plot(300, 200, 14);
  return canvas;
}

TEST(ScaledScreen, EightBySixteenCellsArePixelForPixel) {
  const GraphicsCanvas canvas = Drawing();
  const IndexedImage image = ScaledScreen(canvas, 8, 16);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(image.pixels[y * 640 + x], canvas.Pixel(x, y)) << x << ", " << y;
    }
  }
  // The first 29 rows alone: the same pixels, 464 rows of them.
  const IndexedImage top = ScaledScreen(canvas, 8, 16, 29);
  ASSERT_EQ(top.width, 640);
  ASSERT_EQ(top.height, 464);
  EXPECT_TRUE(std::equal(top.pixels.begin(), top.pixels.end(), image.pixels.begin()));
}

struct CellSize {
  int width, height;
};

class ScaledScreenTest : public ::testing::TestWithParam<CellSize> {};

// Smaller and larger cells: the image covers 80 x 30 cells; every one-pixel line and dot stays
// in its cell, and the field stays blue.
TEST_P(ScaledScreenTest, LinesSurviveInTheirCells) {
  const auto [width, height] = GetParam();
  const IndexedImage image = ScaledScreen(Drawing(), width, height);
  ASSERT_EQ(image.width, 80 * width);
  ASSERT_EQ(image.height, 30 * height);
  const auto at = [&](int x, int y) { return image.pixels[y * image.width + x]; };
  // The line at y = 17 stands in cell row 2 (1 from 0), the one at x = 1 in cell column 1:
  // some row of pixels there is white all along, and some column all down.
  const auto whiteRow = [&](int y) {
    for (int x = 0; x < image.width; ++x) {
      if (at(x, y) != 15) return false;
    }
    return true;
  };
  const auto whiteColumn = [&](int x) {
    for (int y = 0; y < image.height; ++y) {
      if (at(x, y) != 15) return false;
    }
    return true;
  };
  int rows = 0, columns = 0;
  for (int y = 0; y < image.height; ++y) {
    if (whiteRow(y)) {
      EXPECT_EQ(y / height, 1) << "y " << y;
      ++rows;
    }
  }
  for (int x = 0; x < image.width; ++x) {
    if (whiteColumn(x)) {
      EXPECT_EQ(x / width, 0) << "x " << x;
      ++columns;
    }
  }
  EXPECT_GE(rows, 1);
  EXPECT_GE(columns, 1);
  EXPECT_LE(rows, (height + 15) / 16);
  EXPECT_LE(columns, (width + 7) / 8);
  // The dot: cell column 38 (x 296-303), row 13 (y 192-207).
  int yellow = 0, blue = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (at(x, y) == 14) {
        ++yellow;
        EXPECT_EQ(x / width, 37);
        EXPECT_EQ(y / height, 12);
      }
      blue += at(x, y) == 1;
    }
  }
  EXPECT_GE(yellow, 1);
  EXPECT_GT(blue, image.width * image.height * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaledScreenTest,
                         ::testing::Values(CellSize{6, 13}, CellSize{7, 14}, CellSize{10, 20},
                                           CellSize{9, 18}, CellSize{16, 32}));

}  // namespace
}  // namespace quillden
