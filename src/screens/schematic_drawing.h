// The result screens' drawings as data: a list of drawing operations carried out in order on the
// graphics screen, and a list of labels printed on its text layer.
#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "console/console.h"

namespace quillden::schematic {

struct Box {
  int x1, y1, x2, y2;
};
struct Fill {
  int x, y, paint, border;
};
// `SetPoint`: one pixel, and the start of the paths that follow.
struct SetPoint {
  int x, y;
};
// `DrawPath` from the current point.
struct Path {
  std::string_view moves;
};
struct Line {
  int x1, y1, x2, y2;
};
struct Circle {
  int x, y;
  float radius;
};

using DrawStep = std::variant<Box, Fill, SetPoint, Path, Line, Circle>;

struct Label {
  int row, column;
  std::string_view text;
};

// Switches to the graphics screen, sets the foreground colour to 15 and carries out `steps`,
// then prints every label in colour 15, each ending its line.
void DrawSchematic(Console& console, std::span<const DrawStep> steps,
                   std::span<const Label> labels);

}  // namespace quillden::schematic
