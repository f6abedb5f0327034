// The 8 x 16 glyphs of the 256 CP437 codes; bit 7 of each row byte is the leftmost pixel.
// The table is generated at build time from the Terminus font.
#pragma once

#include <array>
#include <cstdint>

namespace quillden {

using Glyph = std::array<std::uint8_t, 16>;
const std::array<Glyph, 256>& Font8x16();

}  // namespace quillden
