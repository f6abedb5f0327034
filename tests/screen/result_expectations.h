// What the result screens must show, written from the drawings' label tables, and a builder for
// the 30-row text layer of the graphics screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/font.h"
#include "support/harness.h"

namespace quillden::testing {

struct ExpectedLabel {
  int row, column;
  std::string_view text;
};

inline const std::vector<ExpectedLabel> kDualLabels = {
    {5, 44, "+Vcc"}, {14, 44, "-Vee"}, {8, 58, "C2"},  {10, 66, "Vout"}, {8, 42, "+"},
    {11, 42, "-"},   {6, 18, "C1"},    {8, 10, "Vin"}, {11, 25, "R1"},   {14, 56, "R2"},
    {19, 56, "R3"},  {10, 43, "IC1"},  {7, 39, "3"},   {12, 39, "2"},    {9, 50, "6"},
    {8, 47, "7"},    {11, 47, "4"},
};

inline const std::vector<ExpectedLabel> kSingleLabels = {
    {5, 44, "+Vcc"}, {8, 58, "C2"}, {10, 66, "Vout"}, {8, 42, "+"},    {11, 42, "-"},
    {10, 18, "C1"},  {8, 9, "Vin"}, {11, 25, "R2"},   {14, 56, "R3"},  {19, 56, "R4"},
    {22, 56, "C3"},  {5, 25, "R1"}, {2, 30, "+Vcc"},  {10, 43, "IC1"}, {7, 39, "3"},
    {12, 39, "2"},   {9, 50, "6"},  {8, 47, "7"},     {11, 47, "4"},
};

// The text and attributes of the graphics screen's 30 rows: cells nothing was printed in are
// blank with "--" attributes; printed cells stand on black.
class LayerBuilder {
 public:
  LayerBuilder() : text_(30), attributes_(30, Blank()) {}

  LayerBuilder& Put(int row, int column, std::string_view utf8, int foreground) {
    text_.Put(row, column, utf8, foreground, 0);
    const int cells = Cells(utf8);
    char item[4];
    std::snprintf(item, sizeof item, "%x0 ", foreground);
    for (int c = column; c < column + cells && c <= 80; ++c) {
      attributes_[row - 1].replace(3 * (c - 1), 3, item);
    }
    return *this;
  }
  LayerBuilder& Labels(const std::vector<ExpectedLabel>& labels) {
    for (const ExpectedLabel& label : labels) Put(label.row, label.column, label.text, 15);
    return *this;
  }
  // Rows 2 to 29 move up one row; row 29 is empty, row 30 stays.
  LayerBuilder Scrolled() const {
    LayerBuilder out;
    const std::string text = Text();
    for (int row = 1; row <= 30; ++row) {
      const int from = row == 30 ? 30 : row + 1;
      if (row == 29) continue;
      out.text_.Put(row, 1, Harness::Line(text, from), 7, 0);
      out.attributes_[row - 1] = attributes_[from - 1];
    }
    return out;
  }

  std::string Text() const { return text_.Text(); }
  std::string Attributes() const {
    std::string out;
    for (const std::string& row : attributes_) out += row + "\n";
    return out;
  }

 private:
  static std::string Blank() {
    std::string row;
    for (int c = 0; c < 80; ++c) row += "-- ";
    return row;
  }
  static int Cells(std::string_view utf8) {
    int cells = 0;
    for (unsigned char ch : utf8) cells += (ch & 0xC0) != 0x80;
    return cells;
  }

  ScreenBuilder text_;
  std::vector<std::string> attributes_;
};

// The pixel a printed cell holds at (x, y): its glyph's bit in `foreground`, else 0.
inline int GlyphPixel(std::uint8_t code, int foreground, int x, int y) {
  return (Font8x16()[code][y % 16] >> (7 - x % 8)) & 1 ? foreground : 0;
}

}  // namespace quillden::testing
