// The console's screen laid out on a terminal of any size: centred where the terminal is larger,
// a notice where it is too small. The text screen shows its characters (a background b
// as b mod 8); the graphics screen shows printed text on black and every other cell as braille,
// or leaves the cells of its first rows blank for an image drawn over them. Where the locale is
// not UTF-8, everything is drawn in ASCII and the terminal's line-drawing set.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/text/cp437.h"
#include "devices/terminal/braille.h"
#include "devices/terminal/screen_writer.h"
#include "devices/terminal/terminal_charset.h"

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

// The notice of a terminal too small for the screen, wrapped to its width at blanks (a size such
// as "80 x 25" broken only where it does not fit on a line of its own), as many lines as it has
// rows.
inline std::vector<std::string> SmallTerminalNotice(int screenRows, int terminalRows,
                                                    int terminalColumns) {
  const std::string units[] = {
      "Please",  "enlarge",
      "the",     "terminal",
      "to",      "80 x " + std::to_string(screenRows),
      "(it has", std::to_string(terminalColumns) + " x " + std::to_string(terminalRows) + ").",
  };
  const auto width = static_cast<std::size_t>(std::max(terminalColumns, 1));
  std::vector<std::string> lines(1);
  const auto place = [&](const std::string& word) {
    if (lines.back().empty()) {
      lines.back() = word;
    } else if (lines.back().size() + 1 + word.size() <= width) {
      lines.back() += " " + word;
    } else {
      lines.push_back(word);
    }
    // A word wider than the terminal is cut where the line ends.
    while (lines.back().size() > width) {
      std::string rest = lines.back().substr(width);
      lines.back().resize(width);
      lines.push_back(std::move(rest));
    }
  };
  for (const std::string& unit : units) {
    if (unit.size() <= width) {
      place(unit);
      continue;
    }
    std::size_t from = 0;
    while (from <= unit.size()) {
      const std::size_t blank = std::min(unit.find(' ', from), unit.size());
      place(unit.substr(from, blank - from));
      from = blank + 1;
    }
  }
  lines.resize(std::min(lines.size(), static_cast<std::size_t>(std::max(terminalRows, 0))));
  return lines;
}

inline TerminalCell ShownCell(char32_t character, std::uint8_t foreground, std::uint8_t background,
                              ColourDepth depth) {
  return TerminalCell{character, ShownColour(foreground, false, depth),
                      ShownColour(background, true, depth)};
}

// The terminal cell that shows cell `row`, `column` of the console's screen.
inline TerminalCell ConsoleCell(const Console& console, int row, int column, ColourDepth depth,
                                Glyphs glyphs = Glyphs::Unicode) {
  const Cell& cell = console.CellAt(row, column);
  const auto character = [&](std::uint8_t code) {
    return glyphs == Glyphs::Unicode ? Cp437ToUnicode(code) : Cp437ToAscii(code);
  };
  if (console.Mode() == ScreenMode::Text) {
    return ShownCell(character(cell.code), cell.foreground, cell.background & 7, depth);
  }
  if (cell.hasText) return ShownCell(character(cell.code), cell.foreground, 0, depth);
  const BrailleCell braille = CellAsBraille(console.Canvas(), row, column);
  const char32_t shown = glyphs == Glyphs::Unicode
                             ? braille.character
                             : static_cast<unsigned char>(BrailleInAscii(braille.character));
  return ShownCell(shown, braille.foreground, braille.background, depth);
}

// `imageRows`: the first rows of the graphics screen are drawn as an image over their cells,
// which stay blank. `glyphs`: Unicode, or ASCII and line drawing where the locale is not UTF-8.
inline TerminalFrame ComposeFrame(const Console& console, int terminalRows, int terminalColumns,
                                  ColourDepth depth, int imageRows,
                                  Glyphs glyphs = Glyphs::Unicode) {
  TerminalFrame frame(terminalRows, terminalColumns);
  const ScreenPlace place = PlaceScreen(console.Rows(), terminalRows, terminalColumns);
  if (!place.fits) {
    const std::vector<std::string> notice =
        SmallTerminalNotice(console.Rows(), terminalRows, terminalColumns);
    for (std::size_t row = 0; row < notice.size(); ++row) {
      for (std::size_t column = 0; column < notice[row].size(); ++column) {
        frame.At(static_cast<int>(row), static_cast<int>(column)).character =
            static_cast<unsigned char>(notice[row][column]);
      }
    }
    return frame;
  }
  const int firstRow = console.Mode() == ScreenMode::Graphics ? imageRows + 1 : 1;
  for (int row = firstRow; row <= console.Rows(); ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      frame.At(place.top + row - 1, place.left + column - 1) =
          ConsoleCell(console, row, column, depth, glyphs);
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
