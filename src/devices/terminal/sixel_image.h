// The graphics screen as a sixel image over the terminal's cells.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/graphics.h"
#include "console/raster.h"

namespace quillden {

// The first `rows` text rows of the 640 x 480 pixels fitted to terminal cells of `cellWidth` x
// `cellHeight` pixels: each 8 x 16 cell of the screen becomes one terminal cell. Where pixels are
// merged, the rarest colour among them wins, so one-pixel lines and glyph strokes survive on
// their fields.
inline IndexedImage ScaledScreen(const GraphicsCanvas& canvas, int cellWidth, int cellHeight,
                                 int rows = 30) {
  IndexedImage image;
  image.width = 80 * cellWidth;
  image.height = rows * cellHeight;
  image.pixels.resize(std::size_t(image.width) * image.height);
  // The source span of each target pixel within its cell, along one axis.
  const auto span = [](int target, int cellSize, int sourceSize) {
    const int from = target * sourceSize / cellSize;
    const int to = std::max(from + 1, (target + 1) * sourceSize / cellSize);
    return std::array<int, 2>{from, to};
  };
  for (int ty = 0; ty < image.height; ++ty) {
    const auto [y0, y1] = span(ty % cellHeight, cellHeight, 16);
    const int top = 16 * (ty / cellHeight);
    for (int tx = 0; tx < image.width; ++tx) {
      const auto [x0, x1] = span(tx % cellWidth, cellWidth, 8);
      const int left = 8 * (tx / cellWidth);
      std::array<int, 16> count{};
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) ++count[canvas.Pixel(left + x, top + y) & 15];
      }
      int chosen = -1;
      for (int colour = 15; colour >= 0; --colour) {
        if (count[colour] > 0 && (chosen < 0 || count[colour] < count[chosen])) chosen = colour;
      }
      image.pixels[std::size_t(ty) * image.width + tx] = static_cast<std::uint8_t>(chosen);
    }
  }
  return image;
}

// The answer to the primary device attributes request (ESC [ c) is ESC [ ? class ; attributes c.
inline bool DeviceAttributesComplete(std::string_view answer) {
  const auto start = answer.find("\x1b[?");
  return start != std::string_view::npos && answer.find('c', start) != std::string_view::npos;
}

// Whether the answer lists attribute 4, sixel graphics (the first number is the device class).
inline bool DeviceAttributesHaveSixel(std::string_view answer) {
  const auto start = answer.find("\x1b[?");
  if (start == std::string_view::npos) return false;
  const auto end = answer.find('c', start);
  if (end == std::string_view::npos) return false;
  const std::string_view list = answer.substr(start + 3, end - start - 3);
  std::size_t from = list.find(';');
  while (from != std::string_view::npos) {
    const std::size_t next = list.find(';', from + 1);
    if (list.substr(from + 1, next == std::string_view::npos ? next : next - from - 1) == "4") {
      return true;
    }
    from = next;
  }
  return false;
}

// The image as one sixel sequence in the VGA palette (DCS ... ST); empty if it can not be made.
std::string SixelSequence(const IndexedImage& image);

}  // namespace quillden
