#include "devices/terminal/sixel_image.h"

#include <sixel.h>

#include "console/palette.h"

namespace quillden {
namespace {

int Append(char* data, int size, void* into) {
  static_cast<std::string*>(into)->append(data, static_cast<std::size_t>(size));
  return size;
}

}  // namespace

std::string SixelSequence(const IndexedImage& image) {
  std::string out;
  if (image.width <= 0 || image.height <= 0) return out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, Append, &out, nullptr))) return {};
  if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
    sixel_output_unref(output);
    return {};
  }
  unsigned char palette[16 * 3];
  for (int i = 0; i < 16; ++i) {
    palette[3 * i] = kVgaPalette[i].r;
    palette[3 * i + 1] = kVgaPalette[i].g;
    palette[3 * i + 2] = kVgaPalette[i].b;
  }
  sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_SIZE);
  sixel_dither_set_palette(dither, palette);
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  std::vector<unsigned char> pixels(image.pixels.begin(), image.pixels.end());
  const SIXELSTATUS status =
      sixel_encode(pixels.data(), image.width, image.height, 8, dither, output);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  if (SIXEL_FAILED(status)) return {};
  return out;
}

}  // namespace quillden
