#include "screens/schematic_drawing.h"

namespace quillden::schematic {
namespace {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Spelled out for compilers without aggregate deduction.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

void Draw(Console& console, const DrawStep& step) {
  std::visit(Overloaded{
                 [&](const Box& b) { console.DrawBox(b.x1, b.y1, b.x2, b.y2); },
                 [&](const Fill& f) { console.FillRegion(f.x, f.y, f.paint, f.border); },
                 [&](const SetPoint& p) { console.SetPoint(p.x, p.y); },
                 [&](const Path& p) { console.DrawPath(p.moves); },
                 [&](const Line& l) { console.DrawLine(l.x1, l.y1, l.x2, l.y2); },
                 [&](const Circle& c) { console.DrawCircle(c.x, c.y, c.radius); },
             },
             step);
}

}  // namespace

void DrawSchematic(Console& console, std::span<const DrawStep> steps,
                   std::span<const Label> labels) {
  console.SelectGraphicsScreen();
  console.SetColours(15, 0);
  for (const DrawStep& step : steps) Draw(console, step);
  for (const Label& label : labels) {
    console.MoveCursor(label.row, label.column);
    console.PrintText(label.text, true);
  }
}

}  // namespace quillden::schematic
