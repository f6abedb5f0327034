// How the 16 PC colours reach a terminal: exact RGB where it has direct colour, the nearest of
// the 256-colour palette where it has 256, else the ANSI colours (bright foregrounds by bold
// where it has only 8).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/palette.h"

namespace quillden {

enum class ColourDepth { Mono, Ansi8, Ansi16, Palette256, Direct };

// A cell colour that is not a PC colour: whatever the terminal shows by default.
inline constexpr std::uint8_t kTerminalDefault = 16;

// The depth from $COLORTERM, terminfo's RGB flag and its number of colours.
inline ColourDepth DepthFor(std::string_view colorTerm, bool rgbFlag, int colours) {
  if (colorTerm == "truecolor" || colorTerm == "24bit" || rgbFlag || colours >= (1 << 24)) {
    return ColourDepth::Direct;
  }
  if (colours >= 256) return ColourDepth::Palette256;
  if (colours >= 16) return ColourDepth::Ansi16;
  if (colours >= 8) return ColourDepth::Ansi8;
  return ColourDepth::Mono;
}

// The ANSI number of a PC colour: the PC counts blue, green, red; ANSI red, green, blue.
inline int AnsiColour(int pc) {
  static constexpr int kLow[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kLow[pc & 7] + (pc & 8);
}

// The nearest colour of the 6 x 6 x 6 cube and the grey ramp of the 256-colour palette (16-255;
// the first 16 are whatever the user has set them to).
inline int Nearest256(Rgb rgb) {
  static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
  const auto distance = [&](int r, int g, int b) {
    return (r - rgb.r) * (r - rgb.r) + (g - rgb.g) * (g - rgb.g) + (b - rgb.b) * (b - rgb.b);
  };
  int best = 16, bestDistance = 1 << 30;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        const int d = distance(kLevel[r], kLevel[g], kLevel[b]);
        if (d < bestDistance) best = 16 + 36 * r + 6 * g + b, bestDistance = d;
      }
    }
  }
  for (int i = 0; i < 24; ++i) {
    const int level = 8 + 10 * i;
    const int d = distance(level, level, level);
    if (d < bestDistance) best = 232 + i, bestDistance = d;
  }
  return best;
}

// The colour as the terminal can show it: a background on an 8-colour terminal loses its
// brightness; a monochrome terminal shows only its defaults.
inline std::uint8_t ShownColour(std::uint8_t colour, bool background, ColourDepth depth) {
  if (colour == kTerminalDefault || depth == ColourDepth::Mono) return kTerminalDefault;
  if (background && depth == ColourDepth::Ansi8) return colour & 7;
  return colour & 15;
}

// The SGR parameters selecting `colour` (a PC colour or kTerminalDefault) as foreground or
// background, without the bold an 8-colour terminal needs for bright foregrounds.
inline void AppendColourParameters(std::string& out, std::uint8_t colour, bool background,
                                   ColourDepth depth) {
  if (colour == kTerminalDefault || depth == ColourDepth::Mono) {
    out += background ? "49" : "39";
    return;
  }
  switch (depth) {
    case ColourDepth::Direct: {
      const Rgb rgb = kVgaPalette[colour & 15];
      out += background ? "48;2;" : "38;2;";
      out += std::to_string(rgb.r) + ';' + std::to_string(rgb.g) + ';' + std::to_string(rgb.b);
      break;
    }
    case ColourDepth::Palette256:
      out += background ? "48;5;" : "38;5;";
      out += std::to_string(Nearest256(kVgaPalette[colour & 15]));
      break;
    case ColourDepth::Ansi16: {
      const int ansi = AnsiColour(colour);
      out += std::to_string((ansi < 8 ? 30 : 82) + (background ? 10 : 0) + ansi);
      break;
    }
    default:
      out += std::to_string((background ? 40 : 30) + (AnsiColour(colour) & 7));
      break;
  }
}

}  // namespace quillden
