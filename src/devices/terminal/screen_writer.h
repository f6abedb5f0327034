// What the terminal should show, cell by cell, and the bytes that bring it there from what it
// showed before: only the cells that changed, with as few cursor moves and colour changes as
// the run of changes allows.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/text/cp437.h"
#include "devices/terminal/terminal_charset.h"
#include "devices/terminal/terminal_colours.h"

namespace quillden {

struct TerminalCell {
  char32_t character = U' ';
  std::uint8_t foreground = kTerminalDefault;
  std::uint8_t background = kTerminalDefault;
  bool operator==(const TerminalCell&) const = default;
};

// The whole terminal; rows and columns count from 0 here.
struct TerminalFrame {
  TerminalFrame() = default;
  TerminalFrame(int rowCount, int columnCount)
      : rows(rowCount), columns(columnCount), cells(std::size_t(rowCount) * columnCount) {}

  TerminalCell& At(int row, int column) { return cells[std::size_t(row) * columns + column]; }
  const TerminalCell& At(int row, int column) const {
    return cells[std::size_t(row) * columns + column];
  }

  int rows = 0;
  int columns = 0;
  std::vector<TerminalCell> cells;
  bool cursorVisible = false;
  int cursorRow = 0;
  int cursorColumn = 0;
};

class ScreenWriter {
 public:
  // `eraseRuns`: the terminal erases characters (ECH) in the current background colour, so a
  // long run of blanks costs one sequence. `lines`: how the terminal draws the line-drawing
  // characters of a frame (without it, as ASCII).
  explicit ScreenWriter(ColourDepth depth, bool eraseRuns = false, LineDrawingSet lines = {})
      : depth_(depth), eraseRuns_(eraseRuns), lines_(std::move(lines)) {}

  ColourDepth Depth() const { return depth_; }

  // The terminal shows something unknown: the next Update clears it and draws every cell, and
  // sets the cursor's visibility again.
  void Invalidate() { valid_ = false, cursorShown_ = -1; }
  // Something else has moved the terminal's cursor (an image was drawn).
  void CursorMoved() { cursorRow_ = -1; }

  // Appends to `out` the bytes that turn the terminal from the last frame into `frame`.
  void Update(const TerminalFrame& frame, std::string& out) {
    if (!valid_ || frame.rows != shown_.rows || frame.columns != shown_.columns) {
      out += "\x1b[0m\x1b[2J";
      shown_ = TerminalFrame(frame.rows, frame.columns);
      foreground_ = background_ = kTerminalDefault;
      bold_ = false;
      cursorRow_ = -1;
      valid_ = true;
    }
    for (int row = 0; row < frame.rows; ++row) {
      for (int column = 0; column < frame.columns; ++column) {
        const TerminalCell& cell = frame.At(row, column);
        if (cell == shown_.At(row, column)) continue;
        MoveTo(row, column, out);
        const int blanks = eraseRuns_ ? BlankRun(frame, row, column) : 0;
        if (blanks >= kShortestErasedRun) {
          SetColours(cell, out);
          out += "\x1b[" + std::to_string(blanks) + "X";
          for (int c = column; c < column + blanks; ++c) shown_.At(row, c) = cell;
          column += blanks - 1;
          continue;
        }
        Put(cell, out);
        shown_.At(row, column) = cell;
      }
    }
    // Nothing else writes in the line-drawing set: the terminal is never left in it.
    LeaveLineDrawing(out);
    if (frame.cursorVisible) {
      MoveTo(frame.cursorRow, frame.cursorColumn, out, false);
      if (cursorShown_ != 1) out += "\x1b[?25h", cursorShown_ = 1;
    } else if (cursorShown_ != 0) {
      out += "\x1b[?25l", cursorShown_ = 0;
    }
  }

 private:
  // Moves the cursor to `row`, `column`; over a short gap of unchanged cells in the current
  // colours it writes them again, which is shorter than a cursor move.
  void MoveTo(int row, int column, std::string& out, bool mayRewrite = true) {
    if (cursorRow_ == row && cursorColumn_ == column) return;
    if (cursorRow_ == row && cursorColumn_ < column) {
      const int gap = column - cursorColumn_;
      bool rewrite = mayRewrite && gap <= 3;
      for (int c = cursorColumn_; rewrite && c < column; ++c) {
        const TerminalCell& cell = shown_.At(row, c);
        rewrite = SameColours(cell);
      }
      if (rewrite) {
        for (int c = cursorColumn_; c < column; ++c)
          AppendCharacter(out, shown_.At(row, c).character);
        cursorColumn_ = column;
        return;
      }
      out += "\x1b[" + (gap == 1 ? std::string() : std::to_string(gap)) + "C";
    } else {
      out += "\x1b[" + std::to_string(row + 1);
      if (column > 0) out += ";" + std::to_string(column + 1);
      out += "H";
    }
    cursorRow_ = row, cursorColumn_ = column;
  }

  // Erasing pays from this many blanks on: the sequence and the move past the run after it.
  static constexpr int kShortestErasedRun = 10;

  // How many cells from `column` on are blanks in the colours of the one there.
  static int BlankRun(const TerminalFrame& frame, int row, int column) {
    const TerminalCell& first = frame.At(row, column);
    if (first.character != U' ') return 0;
    int end = column + 1;
    while (end < frame.columns && frame.At(row, end) == first) ++end;
    return end - column;
  }

  // A blank shows only its background; the foreground stays as it is.
  bool SameColours(const TerminalCell& cell) const {
    return cell.background == background_ &&
           (cell.character == U' ' ||
            (cell.foreground == foreground_ && Bold(cell.foreground) == bold_));
  }

  bool Bold(std::uint8_t foreground) const {
    return depth_ == ColourDepth::Ansi8 && foreground != kTerminalDefault && (foreground & 8);
  }

  void Put(const TerminalCell& cell, std::string& out) {
    SetColours(cell, out);
    AppendCharacter(out, cell.character);
    // Past the last column the cursor waits at the edge; where it stands is not certain.
    if (++cursorColumn_ >= shown_.columns) cursorRow_ = -1;
  }

  void AppendCharacter(std::string& out, char32_t character) {
    if (IsLineDrawing(character)) {
      const auto letter = static_cast<char>(character - kLineDrawingBase);
      if (const char shown = lines_.shown[static_cast<unsigned char>(letter)]) {
        if (!inLineDrawing_) out += lines_.enter, inLineDrawing_ = true;
        out += shown;
        return;
      }
      character = static_cast<unsigned char>(LineDrawingInAscii(letter));
    }
    LeaveLineDrawing(out);
    AppendUtf8(out, character);
  }

  void LeaveLineDrawing(std::string& out) {
    if (inLineDrawing_) out += lines_.leave, inLineDrawing_ = false;
  }

  void SetColours(const TerminalCell& cell, std::string& out) {
    std::string parameters;
    const auto add = [&](auto&& append) {
      if (!parameters.empty()) parameters += ';';
      append();
    };
    const bool blank = cell.character == U' ';
    if (!blank && Bold(cell.foreground) != bold_) {
      bold_ = !bold_;
      add([&] { parameters += bold_ ? "1" : "22"; });
    }
    if (!blank && cell.foreground != foreground_) {
      foreground_ = cell.foreground;
      add([&] { AppendColourParameters(parameters, foreground_, false, depth_); });
    }
    if (cell.background != background_) {
      background_ = cell.background;
      add([&] { AppendColourParameters(parameters, background_, true, depth_); });
    }
    if (!parameters.empty() && depth_ != ColourDepth::Mono) out += "\x1b[" + parameters + "m";
  }

  ColourDepth depth_;
  bool eraseRuns_;
  LineDrawingSet lines_;
  bool inLineDrawing_ = false;
  TerminalFrame shown_;
  bool valid_ = false;
  int cursorRow_ = -1;  // -1: not known
  int cursorColumn_ = 0;
  int cursorShown_ = -1;  // -1: not known
  std::uint8_t foreground_ = kTerminalDefault;
  std::uint8_t background_ = kTerminalDefault;
  bool bold_ = false;
};

}  // namespace quillden
