// The console's screen laid out on a terminal of any size: centred where the terminal is larger,
// a one-line notice where it is too small. The text screen shows its characters (a background b
// as b mod 8); the graphics screen shows printed text on black and every other cell as braille,
// or leaves the cells of its first rows blank for an image drawn over them.
#pragma once

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "devices/terminal/braille.h"
#include "devices/terminal/screen_writer.h"

namespace quillden {

// Where the console's screen stands on the terminal (counted from 0), or that it does not fit.
struct ScreenPlace {
  bool fits = false;
  int top = 0;
  int left = 0;
};

inline ScreenPlace PlaceScreen(int screenRows, int terminalRows, int terminalColumns) {
  if (terminalRows < screenRows || terminalColumns < kColumns) return {};
  return {true, (terminalRows - screenRows) / 2, (terminalColumns - kColumns) / 2};
}

inline std::string SmallTerminalNotice(int screenRows, int terminalRows, int terminalColumns) {
  return "Please enlarge the terminal to 80 x " + std::to_string(screenRows) + " (it has " +
         std::to_string(terminalColumns) + " x " + std::to_string(terminalRows) + ").";
}

inline TerminalCell ShownCell(char32_t character, std::uint8_t foreground, std::uint8_t background,
                              ColourDepth depth) {
  return TerminalCell{character, ShownColour(foreground, false, depth),
                      ShownColour(background, true, depth)};
}

// The terminal cell that shows cell `row`, `column` of the console's screen.
inline TerminalCell ConsoleCell(const Console& console, int row, int column, ColourDepth depth) {
  const Cell& cell = console.CellAt(row, column);
  if (console.Mode() == ScreenMode::Text) {
    return ShownCell(Cp437ToUnicode(cell.code), cell.foreground, cell.background & 7, depth);
  }
  if (cell.hasText) return ShownCell(Cp437ToUnicode(cell.code), cell.foreground, 0, depth);
  const BrailleCell braille = CellAsBraille(console.Canvas(), row, column);
  return ShownCell(braille.character, braille.foreground, braille.background, depth);
}

// `imageRows`: the first rows of the graphics screen are drawn as an image over their cells,
// which stay blank.
inline TerminalFrame ComposeFrame(const Console& console, int terminalRows, int terminalColumns,
                                  ColourDepth depth, int imageRows) {
  TerminalFrame frame(terminalRows, terminalColumns);
  const ScreenPlace place = PlaceScreen(console.Rows(), terminalRows, terminalColumns);
  if (!place.fits) {
    const std::string notice = SmallTerminalNotice(console.Rows(), terminalRows, terminalColumns);
    const int shown = std::min<int>(terminalColumns, static_cast<int>(notice.size()));
    for (int column = 0; column < shown && terminalRows > 0; ++column) {
      frame.At(0, column).character = static_cast<unsigned char>(notice[column]);
    }
    return frame;
  }
  const int firstRow = console.Mode() == ScreenMode::Graphics ? imageRows + 1 : 1;
  for (int row = firstRow; row <= console.Rows(); ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      frame.At(place.top + row - 1, place.left + column - 1) =
          ConsoleCell(console, row, column, depth);
    }
  }
  if (console.Reading()) {
    frame.cursorVisible = true;
    frame.cursorRow = place.top + console.CursorRow() - 1;
    frame.cursorColumn = place.left + std::min(console.CursorColumn(), kColumns) - 1;
  }
  return frame;
}

}  // namespace quillden
