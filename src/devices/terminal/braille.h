// A graphics-screen cell shown in a terminal cell: one braille character whose 2 x 4 dots stand
// for 4 x 4 pixel blocks of the cell's 8 x 16 pixels.
#pragma once

#include <array>
#include <cstdint>

#include "console/graphics.h"

namespace quillden {

struct BrailleCell {
  char32_t character = U' ';
  std::uint8_t foreground = 0;  // the line colour
  std::uint8_t background = 0;
  bool operator==(const BrailleCell&) const = default;
};

// The bit of each dot in U+2800 + bits, by block row (top to bottom) and block column.
inline constexpr std::uint8_t kBrailleDot[4][2] = {
    {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// The cell of `row`, `column` (counted from 1). Its background is its most frequent colour
// (ties go to the lower colour number). Its line colour is the most frequent other colour (ties
// go to the higher number, the brighter); colour 0, the unlit screen, is the line colour only
// where no other colour differs from the background, so a white wire beside the black margin
// stays white. A dot is set where its block has a pixel that differs from the background; a
// cell without such a pixel is a blank in its background colour.
inline BrailleCell CellAsBraille(const GraphicsCanvas& canvas, int row, int column) {
  const int left = 8 * (column - 1), top = 16 * (row - 1);
  std::array<int, 16> count{};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) ++count[canvas.Pixel(left + x, top + y) & 15];
  }
  int background = 0;
  for (int colour = 1; colour < 16; ++colour) {
    if (count[colour] > count[background]) background = colour;
  }
  int line = -1;
  for (int colour = 15; colour >= 1; --colour) {
    if (colour != background && count[colour] > 0 && (line < 0 || count[colour] > count[line])) {
      line = colour;
    }
  }
  if (line < 0 && background != 0 && count[0] > 0) line = 0;
  const auto bg = static_cast<std::uint8_t>(background);
  if (line < 0) return BrailleCell{U' ', bg, bg};
  unsigned dots = 0;
  for (int blockRow = 0; blockRow < 4; ++blockRow) {
    for (int blockColumn = 0; blockColumn < 2; ++blockColumn) {
      bool differs = false;
      for (int y = 0; y < 4 && !differs; ++y) {
        for (int x = 0; x < 4 && !differs; ++x) {
          differs =
              (canvas.Pixel(left + 4 * blockColumn + x, top + 4 * blockRow + y) & 15) != background;
        }
      }
      if (differs) dots |= kBrailleDot[blockRow][blockColumn];
    }
  }
  return BrailleCell{static_cast<char32_t>(0x2800 + dots), static_cast<std::uint8_t>(line), bg};
}

}  // namespace quillden
