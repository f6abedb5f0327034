#include "console/raster.h"

#include "console/console.h"
#include "console/font.h"

namespace quillden {

IndexedImage RenderScreen(const Console& console) {
  IndexedImage image;
  image.width = GraphicsCanvas::kWidth;
  if (console.Mode() == ScreenMode::Graphics) {
    image.height = GraphicsCanvas::kHeight;
    const std::uint8_t* data = console.Canvas().Data();
    image.pixels.assign(data, data + image.width * image.height);
    return image;
  }
  image.height = 16 * kTextRows;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = console.CellAt(row, column);
      const Glyph& glyph = Font8x16()[cell.code];
      const std::uint8_t background = cell.background % 8;
      for (int gy = 0; gy < 16; ++gy) {
        std::uint8_t* out = &image.pixels[(16 * (row - 1) + gy) * image.width + 8 * (column - 1)];
        for (int gx = 0; gx < 8; ++gx) {
          out[gx] = ((glyph[gy] >> (7 - gx)) & 1) ? cell.foreground : background;
        }
      }
    }
  }
  return image;
}

}  // namespace quillden
