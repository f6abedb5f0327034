// The dual-supply result screen: frame, empty value panel, the amplifier and its labels.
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
    Box{8, 280, 190, 450},
    Fill{9, 281, 0, 15},
    SetPoint{70, 280}, Path{"D170"},
    // Wires: pin 6 to C2, C2 to Vout, to the inverting input, to the non-inverting input, to C1,
    // C1 to Vin, the feedback wire to the node between R2 and R3.
    Line{390, 147, 460, 147},
    Line{465, 147, 512, 147},
    Line{273, 170, 319, 170},
    Line{188, 115, 319, 115},
    Line{188, 115, 148, 115},
    Line{143, 115, 103, 115},
    Line{273, 248, 426, 248},
    // Grounds under R1 and under R3.
    Line{208, 240, 228, 240}, Line{211, 245, 225, 245}, Line{214, 250, 222, 250},
    Line{415, 337, 435, 337}, Line{418, 342, 432, 342}, Line{421, 347, 429, 347},
    // IC1's input side, the C2 plates, the pin 4 lead to -Vee, the pin 7 lead to +Vcc, the C1
    // plates.
    Line{319, 95, 319, 190},
    Line{460, 137, 460, 157}, Line{465, 137, 465, 157},
    Line{360, 166, 360, 200},
    Line{360, 85, 360, 124},
    Line{148, 105, 148, 125}, Line{143, 105, 143, 125},
    // R1's upper lead; R2 and R3 with their leads, from the output node down to the ground.
    Line{218, 115, 218, 150},
    Line{425, 147, 425, 177},
    Path{"F5"}, Path{"G10"}, Path{"F10"}, Path{"G10"}, Path{"F10"}, Path{"G10"}, Path{"F5"},
    Path{"D20"},
    Path{"F5"}, Path{"G10"}, Path{"F10"}, Path{"G10"}, Path{"F10"}, Path{"G10"}, Path{"F5"},
    Path{"D20"},
    // R1's lower lead, the feedback wire's vertical part, IC1's upper and lower sides.
    Line{218, 210, 218, 240},
    Line{273, 170, 273, 248},
    Line{319, 95, 390, 147}, Line{319, 190, 390, 147},
    // R1's zig-zag.
    Line{218, 150, 223, 155}, Line{223, 155, 213, 165}, Line{213, 165, 223, 175},
    Line{223, 175, 213, 185}, Line{213, 185, 223, 195}, Line{223, 195, 213, 205},
    Line{213, 205, 218, 210},
    // Terminals Vout and Vin; the nodes at R1, at the output and between R2 and R3; terminals
    // -Vee and +Vcc.
    Circle{515, 147, 3}, Circle{100, 115, 3},
    Circle{218, 115, 2}, Circle{425, 147, 2}, Circle{425, 248, 2},
    Circle{360, 203, 3}, Circle{360, 83, 3},
};
// clang-format on

constexpr Label kLabels[] = {
    {5, 44, "+Vcc"}, {14, 44, "-Vee"}, {8, 58, "C2"},  {10, 66, "Vout"}, {8, 42, "+"},
    {11, 42, "-"},   {6, 18, "C1"},    {8, 10, "Vin"}, {11, 25, "R1"},   {14, 56, "R2"},
    {19, 56, "R3"},  {10, 43, "IC1"},  {7, 39, "3"},   {12, 39, "2"},    {9, 50, "6"},
    {8, 47, "7"},    {11, 47, "4"},
};

}  // namespace

void DrawSchematicDual(Session& session) {
  if (session.menu.ReturningToMenu()) return;
  DrawSchematic(session.console, kDrawing, kLabels);
}

}  // namespace quillden
