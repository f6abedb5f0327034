#include "console/raster.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "console/console.h"
#include "console/font.h"
#include "console/palette.h"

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

bool WritePng(const IndexedImage& image, const std::filesystem::path& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i] = {kVgaPalette[i].r, kVgaPalette[i].g, kVgaPalette[i].b};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png,
                  const_cast<png_bytep>(&image.pixels[static_cast<std::size_t>(y) * image.width]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace quillden
