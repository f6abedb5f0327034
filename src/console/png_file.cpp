// Kept apart from the rendering so that code which only renders does not pull in libpng.
#include <png.h>

#include "console/output_file.h"
#include "console/palette.h"
#include "console/raster.h"

namespace quillden {
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void Flush(png_structp) {}

}  // namespace

// Encoded in memory (empty when libpng fails, which only running out of memory makes it do), so
// that the file is written, and its errors seen, in one place.
std::string EncodePng(const IndexedImage& image) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return "";
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return "";
  }
  png_set_write_fn(png, &bytes, &Append, &Flush);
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
  return bytes;
}

bool WritePng(const IndexedImage& image, const std::filesystem::path& path, std::string* reason) {
  const std::string bytes = EncodePng(image);
  const std::string failure =
      bytes.empty() ? "the image could not be encoded" : WriteWholeFile(path, bytes);
  if (reason != nullptr) *reason = failure;
  return failure.empty();
}

}  // namespace quillden
