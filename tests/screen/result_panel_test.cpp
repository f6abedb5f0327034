// The value panels: whole screens at the wait for ENTER and after it, the unit rules on and
// around every threshold with the number stored back, and the out-of-table marks.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "result_expectations.h"
#include "screens/steps.h"
#include "support/harness.h"

namespace quillden {
namespace {

using testing::ExpectedLabel;
using testing::Harness;
using testing::LayerBuilder;
using testing::SameScreen;

constexpr int kYellow = 14;
const std::string kHeader = "                 VELKAN - CAPACITOR-COUPLED NONINVERTING OP-AMP";
const std::string kDualPrompt = "Press <ENTER> to return to MAIN MENU.";
const std::string kSinglePrompt = "Press <ENTER> to return to the MAIN MENU.";
const std::string kNote = "* outside the standard-value table";

// One panel row: the label at column 3 and what follows it at `column`.
struct Row {
  int row;
  std::string label;
  int column;
  std::string rest;
};

LayerBuilder PanelScreen(const std::vector<ExpectedLabel>& labels, const std::vector<Row>& rows,
                         const std::string& prompt) {
  LayerBuilder layer;
  layer.Labels(labels);
  layer.Put(1, 1, kHeader + std::string(80 - kHeader.size(), ' '), kYellow);
  for (const Row& row : rows) {
    layer.Put(row.row, 3, row.label, kYellow);
    layer.Put(row.row, row.column, row.rest, kYellow);
  }
  layer.Put(30, 20, prompt, kYellow);
  return layer;
}

// Rows 24 to 28 for Vout 10, Vin 1, supply 12 and gain 10.
std::vector<Row> FixedRows() {
  return {{24, "IC1", 13, "NE531N"},
          {25, "Vout", 12, " 10 Vpk-pk"},
          {26, "Vin", 12, " 1 Vpk-pk"},
          {27, "Vcc/ee", 11, "+- 12 Volts"},
          {28, "Gain", 12, " 10 "}};
}

std::vector<Row> Joined(std::vector<Row> a, const std::vector<Row>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void SetSignals(DesignState& s) {
  s.voutPkPk = 10, s.vinPkPk = 1, s.vcc = 12, s.gain = 10;
}

std::uint32_t Bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

// A dual pass drawn and paneled; `keys` answer the prompt ("" stops there, with status 3).
struct DualPanel : Harness {
  explicit DualPanel(const char* keys) : Harness(keys) {
    DesignState& s = session.state;
    s.r1Std = 22600, s.r2Std = 226000, s.r3Std = 24900;
    s.c1Std = 1.2e-6f, s.c2Std = 2.7e-7f;
    SetSignals(s);
  }
  int RunPass() {
    Run(DrawSchematicDual);
    return Run(ShowValuePanelDual);
  }
};

const std::vector<Row> kDualValueRows = {{19, "R1", 12, " 22.6 K\u03A9"},
                                         {20, "R2", 12, " 226 K\u03A9"},
                                         {21, "R3", 12, " 24.9 K\u03A9"},
                                         {22, "C1", 12, " 1.2 uf"},
                                         {23, "C2", 12, " .27 uf"}};

TEST(DualValuePanel, WholeScreenAtTheWaitForEnter) {
  DualPanel h("");
  EXPECT_EQ(h.RunPass(), 3);  // the keys ran out at the prompt
  const LayerBuilder expected =
      PanelScreen(testing::kDualLabels, Joined(kDualValueRows, FixedRows()), kDualPrompt);
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
  EXPECT_EQ(h.console.CursorRow(), 30);
  EXPECT_EQ(h.console.CursorColumn(), 20 + static_cast<int>(kDualPrompt.size()));
  EXPECT_EQ(h.device.Waits(), 1);
  // Each field now holds the number shown.
  // 226000 times the single-precision 0.001, rounded to single precision.
  EXPECT_EQ(h.session.state.r2Std, static_cast<float>(226000.0 * static_cast<double>(0.001f)));
  EXPECT_NE(h.session.state.r2Std, 226.0f);
  EXPECT_EQ(h.session.state.c1Std, 1.2f);
}

// The line end after ENTER on row 30 moves rows 1 to 29 up one row, pixels and text.
TEST(DualValuePanel, EnterScrollsRowsOneTo29Up) {
  DualPanel waiting("");
  waiting.RunPass();
  DualPanel h("\n");
  EXPECT_EQ(h.RunPass(), -1);
  const LayerBuilder expected =
      PanelScreen(testing::kDualLabels, Joined(kDualValueRows, FixedRows()), kDualPrompt)
          .Scrolled();
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
  const GraphicsCanvas& before = waiting.console.Canvas();
  const GraphicsCanvas& after = h.console.Canvas();
  for (int y = 0; y < GraphicsCanvas::kHeight; ++y) {
    for (int x = 0; x < GraphicsCanvas::kWidth; ++x) {
      const int expectedPixel = y < 448   ? before.Pixel(x, y + 16)
                                : y < 464 ? 0
                                          : before.Pixel(x, y);
      ASSERT_EQ(after.Pixel(x, y), expectedPixel) << x << "," << y;
    }
  }
  EXPECT_EQ(after.Pixel(300, 1), 15);  // the frame's top line, one row higher
  EXPECT_EQ(h.console.CursorRow(), 29);
  EXPECT_EQ(h.console.Mode(), ScreenMode::Graphics);
}

// The prompt's read starts on row 30, outside the window, at column 57. Typed past column 80 the
// line goes on at row 29 after one scroll, and ENTER scrolls once more; the first piece stays on
// row 30 and nothing is echoed twice.
TEST(DualValuePanel, AnswerTypedPastTheLastColumnScrollsOnceAndEchoesOnce) {
  DualPanel h("abcdefghijklmnopqrstuvwx123456\n");
  EXPECT_EQ(h.RunPass(), -1);
  LayerBuilder typed =
      PanelScreen(testing::kDualLabels, Joined(kDualValueRows, FixedRows()), kDualPrompt);
  typed.Put(30, 57, "abcdefghijklmnopqrstuvwx", kYellow);
  LayerBuilder wrapped = typed.Scrolled();
  wrapped.Put(29, 1, "123456", kYellow);
  const LayerBuilder expected = wrapped.Scrolled();
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
  EXPECT_EQ(h.console.CursorRow(), 29);
  EXPECT_EQ(h.console.CursorColumn(), 1);
}

// The single-supply example: R2's row repeats R1's, r2Std stays as it was.
TEST(SingleValuePanel, WholeScreenAtTheWaitForEnter) {
  Harness h("");
  DesignState& s = h.session.state;
  s.r1Std = 150000, s.r2Std = 12345, s.r3Std = 90900, s.r4Std = 22000;
  s.c1Std = 4.7e-6f, s.c2Std = 3.3e-7f, s.c3Std = 1e-7f;
  SetSignals(s);
  h.Run(DrawSchematicSingle);
  EXPECT_EQ(h.Run(ShowValuePanelSingle), 3);
  const std::vector<Row> rows = {{17, "R1", 12, " 150 K\u03A9"},  {18, "R2", 12, " 150 K\u03A9"},
                                 {19, "R3", 12, " 90.9 K\u03A9"}, {20, "R4", 12, " 22 K\u03A9"},
                                 {21, "C1", 12, " 4.7 uf"},       {22, "C2", 12, " .33 uf"},
                                 {23, "C3", 12, " .1 uf"}};
  const LayerBuilder expected =
      PanelScreen(testing::kSingleLabels, Joined(rows, FixedRows()), kSinglePrompt);
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
  EXPECT_EQ(s.r1Std, 150.0f);
  EXPECT_EQ(s.r2Std, 12345.0f);
  EXPECT_EQ(Bits(s.r4Std), 0x41b00001u);  // 22000 times the single-precision 0.001
  EXPECT_EQ(Bits(s.c3Std), Bits(0.1f));

  // After ENTER, the same rows one higher.
  Harness entered("\n");
  entered.session.state = DesignState{};
  entered.session.state.r1Std = 150000, entered.session.state.r2Std = 12345;
  entered.session.state.r3Std = 90900, entered.session.state.r4Std = 22000;
  entered.session.state.c1Std = 4.7e-6f, entered.session.state.c2Std = 3.3e-7f;
  entered.session.state.c3Std = 1e-7f;
  SetSignals(entered.session.state);
  entered.Run(DrawSchematicSingle);
  EXPECT_EQ(entered.Run(ShowValuePanelSingle), -1);
  EXPECT_TRUE(SameScreen(expected.Scrolled().Text(), entered.Text()));
}

struct UnitCase {
  float value;
  const char* shown;  // from column 12 to the end of the row's value
  std::uint32_t storedBits;
};

void PrintTo(const UnitCase& c, std::ostream* os) {
  *os << c.value;
}

// The resistor rule, shown in R1's row of the dual panel.
class ResistorUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(ResistorUnits, ShowsAndStoresTheScaledNumber) {
  DualPanel h("");
  h.session.state.r1Std = GetParam().value;
  h.RunPass();
  LayerBuilder expected;
  expected.Labels(testing::kDualLabels);
  expected.Put(19, 3, "R1", kYellow).Put(19, 12, GetParam().shown, kYellow);
  EXPECT_EQ(h.TextRow(19), Harness::Line(expected.Text(), 19));
  EXPECT_EQ(h.AttributeRow(19), Harness::Line(expected.Attributes(), 19));
  EXPECT_EQ(Bits(h.session.state.r1Std), GetParam().storedBits) << h.session.state.r1Std;
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ResistorUnits,
                         ::testing::Values(UnitCase{47, " 47 \u03A9", Bits(47.0f)},
                                           UnitCase{998, " 998 \u03A9", Bits(998.0f)},
                                           UnitCase{999, " .9990001 K\u03A9", 0x3f7fbe78u},
                                           UnitCase{4700, " 4.7 K\u03A9", Bits(4.7000003f)},
                                           UnitCase{999999, " 999.999 K\u03A9", 0x4479fff0u},
                                           UnitCase{1000000, " 1 M\u03A9", Bits(1.0f)},
                                           UnitCase{22099998, " 22.1 M\u03A9", 0x41b0ccccu},
                                           UnitCase{22100000, " 2.21E+07 \u03A9",
                                                    Bits(22100000.0f)},
                                           UnitCase{1e9f, " 1E+09 \u03A9", Bits(1e9f)}));

// The capacitor rule, shown in C1's row of the dual panel.
class CapacitorUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(CapacitorUnits, ShowsAndStoresTheScaledNumber) {
  DualPanel h("");
  h.session.state.c1Std = GetParam().value;
  h.RunPass();
  LayerBuilder expected;
  expected.Labels(testing::kDualLabels);
  expected.Put(22, 3, "C1", kYellow).Put(22, 12, GetParam().shown, kYellow);
  EXPECT_EQ(h.TextRow(22), Harness::Line(expected.Text(), 22));
  EXPECT_EQ(h.AttributeRow(22), Harness::Line(expected.Attributes(), 22));
  EXPECT_EQ(Bits(h.session.state.c1Std), GetParam().storedBits) << h.session.state.c1Std;
}

INSTANTIATE_TEST_SUITE_P(Thresholds, CapacitorUnits,
                         ::testing::Values(UnitCase{1e-12f, " 1 pf", Bits(1.0f)},
                                           UnitCase{8.9e-9f, " 8900 pf", Bits(8900.0f)},
                                           UnitCase{9e-9f, " 9000 pf", Bits(9000.0f)},
                                           UnitCase{1e-8f, " .01 uf", Bits(0.01f)},
                                           UnitCase{0.01f, " 10000 uf", Bits(10000.0f)},
                                           UnitCase{0.0100001f, " .0100001 farads",
                                                    Bits(0.0100001f)},
                                           UnitCase{0.047f, " .047 farads", Bits(0.047f)}));

// Marked components carry a star after their unit; one note says what it means.
TEST(DualValuePanel, OutsideTheTableMarksAndNote) {
  DualPanel h("");
  h.session.outsideTable.r2 = true;
  h.session.outsideTable.c1 = true;
  h.RunPass();
  std::vector<Row> rows = kDualValueRows;
  rows[1].rest += "*";
  rows[3].rest += "*";
  LayerBuilder expected = PanelScreen(testing::kDualLabels, Joined(rows, FixedRows()), kDualPrompt);
  expected.Put(28, 26, kNote, kYellow);
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
}

TEST(SingleValuePanel, OutsideTheTableMarksFollowR1OnBothDividerRows) {
  struct Case {
    OutsideTableMarks marks;
    bool rows17And18, row20, row23, note;
  };
  const Case cases[] = {
      {{.r1 = true}, true, false, false, true},
      {{.r2 = true}, false, false, false, false},  // R2's row shows R1's value
      {{.r4 = true, .c3 = true}, false, true, true, true},
      {{}, false, false, false, false},
  };
  for (const Case& c : cases) {
    Harness h("");
    DesignState& s = h.session.state;
    s.r1Std = 150000, s.r3Std = 90900, s.r4Std = 22000;
    s.c1Std = 4.7e-6f, s.c2Std = 3.3e-7f, s.c3Std = 1e-7f;
    h.session.outsideTable = c.marks;
    h.Run(DrawSchematicSingle);
    h.Run(ShowValuePanelSingle);
    // Columns 12 on (the text before them is ASCII) up to the cell after the value.
    const auto valueAt = [&](int row, const std::string& want) {
      return h.TextRow(row).substr(11, want.size());
    };
    const auto marked = [](std::string value, bool mark) { return value + (mark ? "*" : " "); };
    for (int row : {17, 18}) {
      const std::string want = marked(" 150 K\u03A9", c.rows17And18);
      EXPECT_EQ(valueAt(row, want), want) << row;
    }
    const std::string r4 = marked(" 22 K\u03A9", c.row20), c3 = marked(" .1 uf", c.row23);
    EXPECT_EQ(valueAt(20, r4), r4);
    EXPECT_EQ(valueAt(23, c3), c3);
    EXPECT_EQ(h.TextRow(28).substr(25, kNote.size()),
              c.note ? kNote : std::string(kNote.size(), ' '));
  }
}

TEST(ValuePanels, NothingIsWrittenNorAwaitedWhenReturningToTheMenu) {
  for (auto step : {ShowValuePanelDual, ShowValuePanelSingle}) {
    Harness h("");
    h.console.SetColours(0, 3);
    h.console.ClearScreen();
    const std::string text = h.Text(), attributes = h.Attributes();
    h.session.menu.SetReturnToMenu();
    h.session.state.r1Std = 4700;
    EXPECT_EQ(h.Run(step), -1);
    EXPECT_EQ(h.device.Waits(), 0);
    EXPECT_EQ(h.Text(), text);
    EXPECT_EQ(h.Attributes(), attributes);
    EXPECT_EQ(h.session.state.r1Std, 4700.0f);
  }
}

}  // namespace
}  // namespace quillden
