// The pixels a person sees: the text screen drawn with the 8 x 16 font (640 x 400), or the
// graphics screen as it is (640 x 480), as colour numbers of the VGA palette.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillden {

class Console;

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // palette numbers, row by row
};

IndexedImage RenderScreen(const Console& console);
// The image as an 8-bit palette PNG file's bytes; empty when it could not be encoded.
std::string EncodePng(const IndexedImage& image);
// Writes an 8-bit palette PNG; false when the file can not be written, with the system's reason
// in `reason` when given.
bool WritePng(const IndexedImage& image, const std::filesystem::path& path,
              std::string* reason = nullptr);

}  // namespace quillden
