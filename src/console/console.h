// The PC display and keyboard as the program's screens use them: the 80 x 25 text screen with
// its scrolling window, the graphics screen with its 30 x 80 text layer, line input and the bell.
// It holds all the semantics; a Device only shows it and delivers keys.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/device.h"
#include "console/graphics.h"

namespace quillden {

enum class ScreenMode { Text, Graphics };

inline constexpr int kColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kGraphicsRows = 30;
inline constexpr int kLineLimit = 255;

struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;  // as stored; the text screen shows it mod 8
  bool hasText = true;          // false for a graphics-screen cell nothing was printed in
  bool operator==(const Cell&) const = default;
};

class Console {
 public:
  explicit Console(Device& device);

  // Screens, cursor and colours.
  void SelectTextScreen();
  void SelectGraphicsScreen();
  void ClearScreen();
  void SetColours(int foreground, int background);
  void MoveCursor(int row, int column);
  // `text` is CP437. See the line-end rules in console.cpp.
  void PrintText(std::string_view text, bool endLine);
  void PrintNumber(float value, bool endLine);
  std::string ReadLine(std::string_view prompt);
  void Beep();
  // Waits for any one key (the run-time error report's wait).
  void WaitForKey();
  // The run-time error report: message, address, "Hit any key ...", a key, then exit status 1.
  [[noreturn]] void RunTimeError(std::string_view message);

  // Graphics screen drawing, in the current foreground colour.
  void DrawLine(int x1, int y1, int x2, int y2);
  void DrawBox(int x1, int y1, int x2, int y2);
  void DrawCircle(int x, int y, float radius);
  void FillRegion(int x, int y, int paint, int border);
  void SetPoint(int x, int y);
  void DrawPath(std::string_view path);

  // The model, as devices and tests read it. Rows and columns count from 1.
  ScreenMode Mode() const { return mode_; }
  int Rows() const { return mode_ == ScreenMode::Text ? kTextRows : kGraphicsRows; }
  const Cell& CellAt(int row, int column) const { return cells_[Index(row, column)]; }
  const GraphicsCanvas& Canvas() const { return canvas_; }
  int CursorRow() const { return row_; }
  // 81 while the cursor waits past the right edge.
  int CursorColumn() const { return column_; }
  bool Reading() const { return reading_; }
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  Device& Output() { return device_; }

 private:
  static int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  int WindowLastRow() const { return Rows() - 1; }
  void LineEnd();
  void ScrollWindow();
  void PutCharacter(std::uint8_t code);
  void StoreCharacter(int row, int column, std::uint8_t code);
  void BlankRow(int row);
  // Line editing: draws `line` from the start position and leaves the cursor at `position`.
  void EchoLine(const std::string& line, std::size_t position, std::size_t& shown);
  std::pair<std::size_t, int> EditPlace(std::size_t index) const;
  std::string EditLine();

  Device& device_;
  ScreenMode mode_ = ScreenMode::Text;
  std::array<Cell, kColumns * kGraphicsRows> cells_{};
  GraphicsCanvas canvas_;
  int row_ = 1;
  int column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  bool reading_ = false;
  // The line being read: the row of each 80-column piece it covers, and its first column.
  std::vector<int> editRows_;
  int editColumn_ = 1;
};

}  // namespace quillden

namespace quillden {

// `text` followed by blanks up to `width` characters in all.
inline std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

// Writes `text` at `row`, `column` and ends the line: how every screen places its fixed texts.
inline void PrintAt(Console& console, int row, int column, std::string_view text) {
  console.MoveCursor(row, column);
  console.PrintText(text, true);
}

// `count` copies of one CP437 character.
inline std::string Repeated(std::uint8_t code, std::size_t count) {
  return std::string(count, static_cast<char>(code));
}

}  // namespace quillden
