// The single-supply result screen: frame, empty value panel, the amplifier with its Vcc/2
// divider, and its labels.
#include "screens/schematic_drawing.h"
#include "screens/steps.h"

namespace quillden {
namespace {

using namespace schematic;

// clang-format off
constexpr DrawStep kDrawing[] = {
    // The frame, blue inside; the value-panel box, black inside, and its divider.
    Box{1, 17, 638, 463},
    Fill{2, 18, 1, 15},
    Box{8, 250, 190, 450},
    Fill{9, 266, 0, 15},
    SetPoint{70, 250}, Path{"D200"},
    // Wires: pin 6 to C2, C2 to Vout, to the inverting input, to the non-inverting input, to C1,
    // C1 to Vin, the feedback wire to the node between R3 and R4.
    Line{390, 147, 460, 147},
    Line{465, 147, 512, 147},
    Line{273, 170, 319, 170},
    Line{188, 125, 319, 125},
    Line{188, 125, 148, 125},
    Line{143, 125, 103, 125},
    Line{273, 248, 426, 248},
    // Ground under R2.
    Line{208, 240, 228, 240}, Line{211, 245, 225, 245}, Line{214, 250, 222, 250},
    // IC1's input side, the C2 plates, the pin 4 lead down to its ground and that ground.
    Line{319, 95, 319, 190},
    Line{460, 137, 460, 157}, Line{465, 137, 465, 157},
    Line{360, 166, 360, 200},
    SetPoint{350, 200}, Path{"R20"}, SetPoint{353, 205}, Path{"R14"},
    SetPoint{356, 210}, Path{"R8"},
    // The pin 7 lead to +Vcc, the C1 plates.
    Line{360, 85, 360, 124},
    Line{148, 115, 148, 135}, Line{143, 115, 143, 135},
    // R2's upper lead, then back up through R1 to its +Vcc terminal.
    Line{218, 125, 218, 150},
    Path{"U50"},
    Path{"H5"}, Path{"E10"}, Path{"H10"}, Path{"E10"}, Path{"H10"}, Path{"E10"}, Path{"H5"},
    Path{"U10"},
    // R3 and R4 with their leads, from the output node down to C3.
    Line{425, 147, 425, 177},
    Path{"F5"}, Path{"G10"}, Path{"F10"}, Path{"G10"}, Path{"F10"}, Path{"G10"}, Path{"F5"},
    Path{"D20"},
    Path{"F5"}, Path{"G10"}, Path{"F10"}, Path{"G10"}, Path{"F10"}, Path{"G10"}, Path{"F5"},
    Path{"D30"},
    // C3's plates, its lead down and the ground under it.
    SetPoint{415, 347}, Path{"R20"}, SetPoint{415, 352}, Path{"R20"},
    SetPoint{425, 352}, Path{"D30"},
    SetPoint{415, 382}, Path{"R20"}, SetPoint{418, 387}, Path{"R14"},
    SetPoint{421, 392}, Path{"R8"},
    // R2's lower lead, the feedback wire's vertical part, IC1's upper and lower sides.
    Line{218, 210, 218, 240},
    Line{273, 170, 273, 248},
    Line{319, 95, 390, 147}, Line{319, 190, 390, 147},
    // R2's zig-zag.
    Line{218, 150, 223, 155}, Line{223, 155, 213, 165}, Line{213, 165, 223, 175},
    Line{223, 175, 213, 185}, Line{213, 185, 223, 195}, Line{223, 195, 213, 205},
    Line{213, 205, 218, 210},
    // Terminals Vout and Vin; the divider's node; R1's +Vcc terminal; the nodes at the output and
    // between R3 and R4; the +Vcc terminal of pin 7.
    Circle{515, 147, 3}, Circle{100, 125, 3},
    Circle{218, 125, 2}, Circle{218, 26, 3},
    Circle{425, 147, 2}, Circle{425, 248, 2},
    Circle{360, 83, 3},
};
// clang-format on

constexpr Label kLabels[] = {
    {5, 44, "+Vcc"}, {8, 58, "C2"}, {10, 66, "Vout"}, {8, 42, "+"},    {11, 42, "-"},
    {10, 18, "C1"},  {8, 9, "Vin"}, {11, 25, "R2"},   {14, 56, "R3"},  {19, 56, "R4"},
    {22, 56, "C3"},  {5, 25, "R1"}, {2, 30, "+Vcc"},  {10, 43, "IC1"}, {7, 39, "3"},
    {12, 39, "2"},   {9, 50, "6"},  {8, 47, "7"},     {11, 47, "4"},
};

}  // namespace

void DrawSchematicSingle(Session& session) {
  if (session.menu.ReturningToMenu()) return;
  DrawSchematic(session.console, kDrawing, kLabels);
}

}  // namespace quillden
