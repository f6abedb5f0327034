// The 640 x 480, 16-colour pixel plane of the graphics screen and its drawing operations.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillden {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

class GraphicsCanvas {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  GraphicsCanvas();

  void Clear(std::uint8_t colour);
  std::uint8_t Pixel(int x, int y) const;
  // Off-screen pixels are silently dropped.
  void Plot(int x, int y, std::uint8_t colour);
  const std::uint8_t* Data() const { return pixels_.data(); }

  Point CurrentPoint() const { return current_; }
  void DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour);
  void DrawBox(int x1, int y1, int x2, int y2, std::uint8_t colour);
  void DrawCircle(int x, int y, float radius, std::uint8_t colour);
  void FillRegion(int x, int y, std::uint8_t paint, std::uint8_t border);
  void SetPoint(int x, int y, std::uint8_t colour);
  // A path of moves such as "D170" or "F5G10"; returns false (drawing nothing further) at the
  // first piece that is not a move letter followed by a count.
  bool DrawPath(std::string_view path, std::uint8_t colour);

  // Text cells are 8 x 16; row and column count from 1. The glyph's set bits take `foreground`,
  // the rest of the cell colour 0.
  void PutGlyph(int row, int column, std::uint8_t code, std::uint8_t foreground);
  // Moves text rows first+1..last up one row (16 pixel rows); row `last` becomes `colour`.
  void ScrollTextRows(int first, int last, std::uint8_t colour);

 private:
  std::vector<std::uint8_t> pixels_;
  Point current_;
};

}  // namespace quillden
