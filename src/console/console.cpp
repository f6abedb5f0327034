#include "console/console.h"

#include <algorithm>
#include <cstdio>

#include "core/exit_status.h"
#include "core/text/line_input.h"
#include "core/text/number_format.h"

namespace quillden {

Console::Console(Device& device) : device_(device) {}

void Console::SelectTextScreen() {
  if (mode_ == ScreenMode::Text) return;
  mode_ = ScreenMode::Text;
  cells_.fill(Cell{});
  foreground_ = 7, background_ = 0;
  row_ = 1, column_ = 1;
}

void Console::SelectGraphicsScreen() {
  mode_ = ScreenMode::Graphics;
  canvas_.Clear(0);
  cells_.fill(Cell{' ', 0, 0, false});
  foreground_ = 15, background_ = 0;
  row_ = 1, column_ = 1;
}

void Console::BlankRow(int row) {
  for (int column = 1; column <= kColumns; ++column) {
    Cell& cell = cells_[Index(row, column)];
    cell = mode_ == ScreenMode::Text ? Cell{' ', static_cast<std::uint8_t>(foreground_),
                                            static_cast<std::uint8_t>(background_), true}
                                     : Cell{' ', 0, 0, false};
  }
}

// Blanks the scrolling window; the last row keeps what it shows.
void Console::ClearScreen() {
  for (int row = 1; row <= WindowLastRow(); ++row) BlankRow(row);
  if (mode_ == ScreenMode::Graphics) {
    for (int y = 0; y < 16 * WindowLastRow(); ++y) {
      for (int x = 0; x < GraphicsCanvas::kWidth; ++x) canvas_.Plot(x, y, 0);
    }
  }
  row_ = 1, column_ = 1;
}

// The graphics screen takes only a foreground colour.
void Console::SetColours(int foreground, int background) {
  foreground_ = foreground & 15;
  if (mode_ == ScreenMode::Text) background_ = background & 15;
}

void Console::MoveCursor(int row, int column) {
  row_ = std::clamp(row, 1, Rows());
  column_ = std::clamp(column, 1, kColumns);
}

void Console::ScrollWindow() {
  const int last = WindowLastRow();
  std::copy(cells_.begin() + Index(2, 1), cells_.begin() + Index(last + 1, 1),
            cells_.begin() + Index(1, 1));
  BlankRow(last);
  if (mode_ == ScreenMode::Graphics) canvas_.ScrollTextRows(1, last, 0);
  // The pieces of a line being read move with the window; one on the last row stays there.
  if (reading_) {
    for (int& row : editRows_) {
      if (row <= last) --row;
    }
  }
}

// A line end moves to column 1 of the next row; on the window's last row, or on the row below
// the window, it scrolls the window up one row and stays on the window's last row.
void Console::LineEnd() {
  if (row_ >= WindowLastRow()) {
    ScrollWindow();
    row_ = WindowLastRow();
  } else {
    ++row_;
  }
  column_ = 1;
}

void Console::StoreCharacter(int row, int column, std::uint8_t code) {
  Cell& cell = cells_[Index(row, column)];
  if (mode_ == ScreenMode::Text) {
    cell = Cell{code, static_cast<std::uint8_t>(foreground_),
                static_cast<std::uint8_t>(background_), true};
  } else {
    cell = Cell{code, static_cast<std::uint8_t>(foreground_), 0, true};
    canvas_.PutGlyph(row, column, code, static_cast<std::uint8_t>(foreground_));
  }
}

void Console::PutCharacter(std::uint8_t code) {
  if (column_ > kColumns) LineEnd();
  StoreCharacter(row_, column_, code);
  ++column_;  // past column 80 the cursor waits for the next character
}

// A text that does not fit in the places left on the row starts on the next row, unless the
// cursor is already in column 1.
void Console::PrintText(std::string_view text, bool endLine) {
  const int placesLeft = kColumns + 1 - column_;
  if (static_cast<int>(text.size()) > placesLeft && column_ != 1) LineEnd();
  for (char c : text) PutCharacter(static_cast<std::uint8_t>(c));
  if (endLine) LineEnd();
}

void Console::PrintNumber(float value, bool endLine) {
  PrintText(FormatNumber(value), endLine);
}

void Console::Beep() {
  device_.Beep();
}

// Character `index` of the line being read: which of its pieces (one per row it covers) and
// which column.
std::pair<std::size_t, int> Console::EditPlace(std::size_t index) const {
  const std::size_t offset = static_cast<std::size_t>(editColumn_ - 1) + index;
  return {offset / kColumns, static_cast<int>(offset % kColumns) + 1};
}

// Each piece of the line keeps the row it was first written on, so drawing the line again writes
// every character once, where it stands. A piece the line grows into starts with a line end after
// the piece before it, which scrolls the window when that one is on the window's last row or on
// the screen's last row.
void Console::EchoLine(const std::string& line, std::size_t position, std::size_t& shown) {
  const std::size_t places = std::max(line.size(), shown);
  for (std::size_t i = 0; i < places; ++i) {
    const auto [piece, column] = EditPlace(i);
    if (piece == editRows_.size()) {
      row_ = editRows_.back(), column_ = kColumns + 1;
      LineEnd();
      editRows_.push_back(row_);
    }
    const char c = i < line.size() ? line[i] : ' ';
    const int row = editRows_[piece];
    if (row >= 1) StoreCharacter(row, column, c == '\t' ? ' ' : static_cast<std::uint8_t>(c));
  }
  shown = line.size();
  // At the end of the line the cursor stands after its last character, waiting past column 80
  // when that filled the row.
  const bool atEnd = position == line.size() && !line.empty();
  const auto [piece, column] = EditPlace(atEnd ? position - 1 : position);
  row_ = std::max(editRows_[piece], 1);
  column_ = atEnd ? column + 1 : column;
}

std::string Console::EditLine() {
  if (column_ > kColumns) LineEnd();
  editRows_.assign(1, row_);
  editColumn_ = column_;
  reading_ = true;
  device_.BeginWait(*this);
  std::string line;
  std::size_t position = 0, shown = 0;
  bool insert = false;
  for (;;) {
    const Key key = device_.ReadKey(*this);
    switch (key.kind) {
      case Key::Kind::Closed:
        reading_ = false;
        throw ProgramExit{0};
      case Key::Kind::Lost:
        reading_ = false;
        throw ProgramExit{kExitDeviceLost};
      case Key::Kind::Character:
        if (position < line.size() && !insert) {
          line[position++] = static_cast<char>(key.code);
        } else if (line.size() >= kLineLimit) {
          device_.Beep();
        } else {
          line.insert(line.begin() + static_cast<std::ptrdiff_t>(position++),
                      static_cast<char>(key.code));
        }
        break;
      case Key::Kind::Backspace:
        if (position > 0) line.erase(--position, 1);
        break;
      case Key::Kind::Delete:
        if (position < line.size()) line.erase(position, 1);
        break;
      case Key::Kind::Insert:
        insert = !insert;
        break;
      case Key::Kind::Home:
        position = 0;
        break;
      case Key::Kind::End:
        position = line.size();
        break;
      case Key::Kind::Left:
        if (position > 0) --position;
        break;
      case Key::Kind::Right:
        if (position < line.size()) ++position;
        break;
      case Key::Kind::Escape:
        line.clear(), position = 0;
        break;
      case Key::Kind::Up:
      case Key::Kind::Down:
        break;
      case Key::Kind::CtrlC:
        EchoLine(line, line.size(), shown);
        reading_ = false;
        PrintText("*Break*", true);
        throw ProgramExit{130};
      case Key::Kind::Enter:
        EchoLine(line, line.size(), shown);
        reading_ = false;
        LineEnd();
        return line;
    }
    EchoLine(line, position, shown);
  }
}

std::string Console::ReadLine(std::string_view prompt) {
  for (;;) {
    PrintText(prompt, false);
    const std::string typed = EditLine();
    if (auto accepted = AcceptTypedLine(typed)) return *accepted;
    LineEnd();
    PrintText("Redo from start", true);
  }
}

void Console::WaitForKey() {
  reading_ = false;
  device_.BeginWait(*this);
  const Key::Kind kind = device_.ReadKey(*this).kind;
  if (kind == Key::Kind::Closed) throw ProgramExit{0};
  if (kind == Key::Kind::Lost) throw ProgramExit{kExitDeviceLost};
}

void Console::RunTimeError(std::string_view message) {
  // The address only has to tell one report from another.
  unsigned hash = 0x1505;
  for (char c : message) hash = hash * 33 + static_cast<unsigned char>(c);
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", (hash >> 16) & 0xFFFF, hash & 0xFFFF);
  if (column_ != 1) LineEnd();
  PrintText(std::string(message) + " in module QUILLDEN at address " + address, true);
  PrintText("Hit any key to return to system", false);
  WaitForKey();
  throw ProgramExit{1};
}

void Console::DrawLine(int x1, int y1, int x2, int y2) {
  canvas_.DrawLine(x1, y1, x2, y2, static_cast<std::uint8_t>(foreground_));
}
void Console::DrawBox(int x1, int y1, int x2, int y2) {
  canvas_.DrawBox(x1, y1, x2, y2, static_cast<std::uint8_t>(foreground_));
}
void Console::DrawCircle(int x, int y, float radius) {
  canvas_.DrawCircle(x, y, radius, static_cast<std::uint8_t>(foreground_));
}
void Console::FillRegion(int x, int y, int paint, int border) {
  canvas_.FillRegion(x, y, static_cast<std::uint8_t>(paint & 15),
                     static_cast<std::uint8_t>(border & 15));
}
void Console::SetPoint(int x, int y) {
  canvas_.SetPoint(x, y, static_cast<std::uint8_t>(foreground_));
}
void Console::DrawPath(std::string_view path) {
  canvas_.DrawPath(path, static_cast<std::uint8_t>(foreground_));
}

}  // namespace quillden
