// The PC's characters on a terminal whose locale is not UTF-8: frames in the terminal's own
// line-drawing set (single lines for double ones, which that set lacks), everything else as an
// ASCII stand-in, and the cells of the graphics screen as a coarse ASCII picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillden {

// How a frame's cells are written: as Unicode (UTF-8), or as ASCII and line drawing.
enum class Glyphs { Unicode, Ascii };

// A line-drawing character travels in a frame cell as kLineDrawingBase plus its letter in the
// VT100's set ('l' upper left corner, 'q' horizontal line, 'x' vertical line, 'a' shade, '0'
// block, ...); the writer turns it into what the terminal needs.
inline constexpr char32_t kLineDrawingBase = 0xF0000;

inline bool IsLineDrawing(char32_t character) {
  return character >= kLineDrawingBase && character < kLineDrawingBase + 128;
}

inline constexpr char32_t LineDrawing(char letter) {
  return kLineDrawingBase + static_cast<unsigned char>(letter);
}

// What a line-drawing letter looks like in plain ASCII, for terminals without the set.
inline char LineDrawingInAscii(char letter) {
  switch (letter) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'a':
    case '0':
      return '#';
    default:
      return '+';
  }
}

// A PC character (CP437) as ASCII or a line-drawing character.
inline char32_t Cp437ToAscii(std::uint8_t code) {
  // Codes 0-31: the PC's symbols (faces, suits, arrows, ...).
  static constexpr std::string_view kLow = " @@v****#o#oodd*><|!PS-|^v><L-^v";
  // Codes 128-175: accented letters, currency signs, fractions, quotes.
  static constexpr std::string_view kLetters = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--//!<>";
  // Codes 179-218: the single, double and mixed box pieces by their shape.
  static constexpr std::string_view kBoxes = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
  // Codes 224-255: Greek letters (234, the ohm sign, is O) and mathematical signs.
  static constexpr std::string_view kSigns = "aBGpSsutFOOd8fen=+><()/~o..vn2# ";
  static_assert(kLow.size() == 32 && kLetters.size() == 48 && kBoxes.size() == 40 &&
                kSigns.size() == 32);
  if (code < 32) return static_cast<unsigned char>(kLow[code]);
  if (code == 127) return U'^';
  if (code < 128) return code;
  if (code < 176) return static_cast<unsigned char>(kLetters[code - 128]);
  if (code < 179) return LineDrawing('a');
  if (code < 219) return LineDrawing(kBoxes[code - 179]);
  if (code == 219) return LineDrawing('0');
  if (code < 224) return U'#';
  return static_cast<unsigned char>(kSigns[code - 224]);
}

// A braille cell (U+2800 + dots, as braille.h makes them) as the ASCII character nearest its
// shape: a blank, a dot, horizontal strokes (one band high, low, or two), a vertical stroke, a
// diagonal, a crossing or a mass.
inline char BrailleInAscii(char32_t braille) {
  const unsigned dots = braille >= 0x2800 && braille <= 0x28FF ? braille - 0x2800 : 0;
  if (dots == 0) return ' ';
  // The dots of block row r (top to bottom), left and right.
  static constexpr unsigned kDot[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  unsigned rows = 0, columns = 0;
  int count = 0;
  bool fullRows = true;  // every row with a dot has both
  for (int r = 0; r < 4; ++r) {
    const bool left = dots & kDot[r][0], right = dots & kDot[r][1];
    if (left || right) rows |= 1u << r, fullRows = fullRows && left && right;
    if (left) columns |= 1u, ++count;
    if (right) columns |= 2u, ++count;
  }
  if (count == 1) return rows & 0x3 ? '\'' : '.';
  if (count >= 7) return '#';
  if (fullRows) {
    // One band of rows, or two apart.
    const bool band = rows == 0x1 || rows == 0x2 || rows == 0x4 || rows == 0x8 || rows == 0x3 ||
                      rows == 0x6 || rows == 0xC || rows == 0x7 || rows == 0xE;
    if (!band) return '=';
    return rows & 0x3 ? '-' : '_';
  }
  if (columns != 0x3) return '|';
  const auto in = [&](int r0, int r1, int c) { return (dots & (kDot[r0][c] | kDot[r1][c])) != 0; };
  const bool upperLeft = in(0, 1, 0), upperRight = in(0, 1, 1);
  const bool lowerLeft = in(2, 3, 0), lowerRight = in(2, 3, 1);
  if (upperLeft && lowerRight && !upperRight && !lowerLeft) return '\\';
  if (upperRight && lowerLeft && !upperLeft && !lowerRight) return '/';
  return '+';
}

// The terminal's line-drawing set (terminfo acsc, smacs, rmacs): which letters it has and the
// character it wants for each.
struct LineDrawingSet {
  std::string enter;              // smacs
  std::string leave;              // rmacs
  std::array<char, 128> shown{};  // 0 where the terminal lacks the letter

  static LineDrawingSet FromTerminfo(std::string_view acsc, std::string enter, std::string leave) {
    LineDrawingSet set;
    if (enter.empty() || leave.empty()) return set;
    set.enter = std::move(enter);
    set.leave = std::move(leave);
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
      const auto letter = static_cast<unsigned char>(acsc[i]);
      if (letter < 128 && acsc[i + 1] != '\0') set.shown[letter] = acsc[i + 1];
    }
    return set;
  }
};

}  // namespace quillden
