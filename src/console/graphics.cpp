#include "console/graphics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "console/font.h"

namespace quillden {

GraphicsCanvas::GraphicsCanvas() : pixels_(kWidth * kHeight, 0) {}

void GraphicsCanvas::Clear(std::uint8_t colour) {
  std::fill(pixels_.begin(), pixels_.end(), colour);
  current_ = {kWidth / 2, kHeight / 2};
}

std::uint8_t GraphicsCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  return pixels_[y * kWidth + x];
}

void GraphicsCanvas::Plot(int x, int y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  pixels_[y * kWidth + x] = colour;
}

// Not the usual midpoint line: the error term starts at 4*minor - major and the minor
// coordinate steps as soon as it reaches 0, which decides every pixel of a shallow line.
void GraphicsCanvas::DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  current_ = {x2, y2};
  if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
  const int dx = x2 - x1;
  const int dy = std::abs(y2 - y1);
  const int yStep = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int major = xMajor ? dx : dy;
  const int minor = xMajor ? dy : dx;
  int e = 4 * minor - major;
  int x = x1, y = y1;
  for (int i = 0; i <= major; ++i) {
    Plot(x, y, colour);
    if (e >= 0) {
      if (xMajor) {
        y += yStep;
      } else {
        ++x;
      }
      e += 4 * (minor - major);
    } else {
      e += 4 * minor;
    }
    if (xMajor) {
      ++x;
    } else {
      y += yStep;
    }
  }
}

void GraphicsCanvas::DrawBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  DrawLine(x1, y1, x2, y1, colour);
  DrawLine(x2, y1, x2, y2, colour);
  DrawLine(x2, y2, x1, y2, colour);
  DrawLine(x1, y2, x1, y1, colour);
  current_ = {x2, y2};
}

void GraphicsCanvas::DrawCircle(int x, int y, float radius, std::uint8_t colour) {
  const int r = static_cast<int>(std::lround(radius));
  int a = 0, b = r, d = 1 - r;
  for (;;) {
    for (int sa : {-a, a}) {
      for (int sb : {-b, b}) {
        Plot(x + sa, y + sb, colour);
        Plot(x + sb, y + sa, colour);
      }
    }
    if (a >= b) break;
    if (d >= 0) {
      d += 2 - 2 * b;
      --b;
    }
    d += 2 * a + 3;
    ++a;
  }
  current_ = {x, y};
}

// Scanline flood fill with an explicit stack. A pixel is closed once it is painted or when it
// has the border colour, so a region that already holds the paint colour (or any size of region)
// ends. Each span painted seeds one point per run of open pixels in the rows above and below
// it: neighbours share a side, never only a corner.
void GraphicsCanvas::FillRegion(int x, int y, std::uint8_t paint, std::uint8_t border) {
  current_ = {x, y};
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  std::uint8_t* const pixels = pixels_.data();
  std::vector<std::uint8_t> closedMap(pixels_.size());
  std::uint8_t* const closed = closedMap.data();
  for (std::size_t i = 0; i < closedMap.size(); ++i) closed[i] = pixels[i] == border;
  std::vector<Point> stack{{x, y}};
  while (!stack.empty()) {
    const Point p = stack.back();
    stack.pop_back();
    const int row = p.y * kWidth;
    if (closed[row + p.x]) continue;
    const std::uint8_t* const line = closed + row;
    int left = p.x;
    while (left > 0 && !line[left - 1]) --left;
    const void* end = std::memchr(line + p.x, 1, static_cast<std::size_t>(kWidth - p.x));
    const int right =
        end ? static_cast<int>(static_cast<const std::uint8_t*>(end) - line) - 1 : kWidth - 1;
    std::memset(closed + row + left, 1, static_cast<std::size_t>(right - left + 1));
    std::memset(pixels + row + left, paint, static_cast<std::size_t>(right - left + 1));
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      // The first pixel of each run of open pixels within left..right.
      const std::uint8_t* const next = closed + ny * kWidth;
      for (int px = left; px <= right;) {
        const std::size_t rest = static_cast<std::size_t>(right - px + 1);
        const void* open = std::memchr(next + px, 0, rest);
        if (!open) break;
        px = static_cast<int>(static_cast<const std::uint8_t*>(open) - next);
        stack.push_back({px, ny});
        const void* shut = std::memchr(next + px, 1, static_cast<std::size_t>(right - px + 1));
        if (!shut) break;
        px = static_cast<int>(static_cast<const std::uint8_t*>(shut) - next);
      }
    }
  }
}

void GraphicsCanvas::SetPoint(int x, int y, std::uint8_t colour) {
  Plot(x, y, colour);
  current_ = {x, y};
}

bool GraphicsCanvas::DrawPath(std::string_view path, std::uint8_t colour) {
  std::size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < path.size() && (path[i] == ' ' || path[i] == ';')) ++i;
  };
  for (skipBlanks(); i < path.size(); skipBlanks()) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[i++])));
    int n = 0;
    bool digits = false;
    while (i < path.size() && path[i] >= '0' && path[i] <= '9') {
      n = std::min(n * 10 + (path[i++] - '0'), 100000);
      digits = true;
    }
    if (!digits) return false;
    int dx = 0, dy = 0;
    switch (letter) {
      case 'U':
        dy = -n;
        break;
      case 'D':
        dy = n;
        break;
      case 'L':
        dx = -n;
        break;
      case 'R':
        dx = n;
        break;
      case 'E':
        dx = n, dy = -n;
        break;
      case 'F':
        dx = n, dy = n;
        break;
      case 'G':
        dx = -n, dy = n;
        break;
      case 'H':
        dx = -n, dy = -n;
        break;
      default:
        return false;
    }
    const Point from = current_;
    DrawLine(from.x, from.y, from.x + dx, from.y + dy, colour);
  }
  return true;
}

void GraphicsCanvas::PutGlyph(int row, int column, std::uint8_t code, std::uint8_t foreground) {
  const auto& glyph = Font8x16()[code];
  const int x0 = 8 * (column - 1), y0 = 16 * (row - 1);
  for (int gy = 0; gy < 16; ++gy) {
    for (int gx = 0; gx < 8; ++gx) {
      const bool on = (glyph[gy] >> (7 - gx)) & 1;
      Plot(x0 + gx, y0 + gy, on ? foreground : 0);
    }
  }
}

void GraphicsCanvas::ScrollTextRows(int first, int last, std::uint8_t colour) {
  const int top = 16 * (first - 1), bottom = 16 * last;  // bottom is exclusive
  if (bottom - top > 16) {
    std::memmove(&pixels_[top * kWidth], &pixels_[(top + 16) * kWidth],
                 static_cast<std::size_t>(bottom - top - 16) * kWidth);
  }
  std::fill(pixels_.begin() + (bottom - 16) * kWidth, pixels_.begin() + bottom * kWidth, colour);
}

}  // namespace quillden
