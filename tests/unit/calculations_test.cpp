// The component calculations of both supplies: every stored value to the bit, the tables the
// resistor tolerance selects, the notice shown meanwhile, and the standard values a whole
// request ends with.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "screens/steps.h"
#include "support/design_state_fields.h"
#include "support/harness.h"

namespace quillden {
namespace {

using testing::Harness;
using testing::SameScreen;
using testing::ScreenBuilder;

// Equal to the bit: -0 is not 0 and every NaN differs from a number.
::testing::AssertionResult SameFloat(float expected, float actual) {
  if (std::bit_cast<std::uint32_t>(expected) == std::bit_cast<std::uint32_t>(actual)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << std::hexfloat << "expected " << expected << ", got "
                                       << actual << std::defaultfloat << " (" << actual << ")";
}

using testing::NamedField;
const std::vector<NamedField>& kNumbers = testing::kDesignStateNumbers;

const NamedField& Field(const std::string& name) {
  for (const NamedField& n : kNumbers) {
    if (name == n.name) return n;
  }
  throw std::invalid_argument(name);
}

// Every named field holds exactly the value given.
::testing::AssertionResult Holds(const DesignState& s,
                                 const std::vector<std::pair<std::string, float>>& expected) {
  auto failure = ::testing::AssertionFailure();
  bool same = true;
  for (const auto& [name, value] : expected) {
    const auto result = SameFloat(value, s.*Field(name).field);
    if (!result) same = false, failure << "\n" << name << ": " << result.message();
  }
  return same ? ::testing::AssertionSuccess() : failure;
}

// The requirements as the entry form leaves them, on its white on blue.
struct Request {
  float vin, vout, fLow = 60, load = 10000, vcc = 12, tolerance = 0;
};

void Prepare(Harness& h, const Request& r, std::vector<std::string>* opened = nullptr) {
  h.console.SetColours(15, 1);
  DesignState& s = h.session.state;
  s.vinPkPk = r.vin, s.voutPkPk = r.vout, s.fLow = r.fLow, s.loadOhms = r.load, s.vcc = r.vcc;
  s.tolerancePct = r.tolerance;
  h.session.openedTables = opened;
}

// ---- Dual supply -----------------------------------------------------------------------------

// Input 1, output 10, fLow 60, load 10000. networkCurrent is 4.0e-7 x 100 rounded, 0x3827C5AC,
// a little below 4.0e-5, so 1 / networkCurrent is 25000.0006..., stored as 25000.
TEST(DualValues, WorkedExample) {
  Harness h;
  Prepare(h, {.vin = 1, .vout = 10});
  EXPECT_EQ(h.Run(ComputeDualValues), -1);
  EXPECT_TRUE(Holds(h.session.state, {{"gain", 10},
                                      {"r3Ideal", 25000},
                                      {"rTotalDual", 250000},
                                      {"r2Ideal", 225000},
                                      {"r1Ideal", 22500},
                                      {"c1Ideal", 1.1777777e-06f},
                                      {"c2Ideal", 2.6499998e-07f}}));
  // The single-supply fields and the supply stay as they were.
  EXPECT_TRUE(Holds(h.session.state, {{"r4Ideal", 0},
                                      {"rTotalSingle", 0},
                                      {"c3Ideal", 0},
                                      {"r4Std", 0},
                                      {"c3Std", 0},
                                      {"vcc", 12}}));
}

// A gain of 0.5: the total comes from R3 and the gain instead of from the output level.
TEST(DualValues, GainBelowOne) {
  Harness h;
  Prepare(h, {.vin = 2, .vout = 1});
  EXPECT_EQ(h.Run(ComputeDualValues), -1);
  EXPECT_TRUE(Holds(h.session.state, {{"gain", 0.5f},
                                      {"r3Ideal", 50000},
                                      {"rTotalDual", 100000},
                                      {"r2Ideal", 50000},
                                      {"r1Ideal", 25000},
                                      {"c1Ideal", 1.0599999e-06f}}));
}

// ---- Single supply ---------------------------------------------------------------------------

TEST(SingleValues, WorkedExample) {
  Harness h;
  Prepare(h, {.vin = 1, .vout = 10});
  EXPECT_EQ(h.Run(ComputeSingleValues), -1);
  // c3Ideal: 0.159 / (25000 x 60) is 1.0599999626e-07, whose nearest float 1.05999995e-07 is
  // shown as 1.0599999e-07 (that decimal's own nearest float is one unit lower).
  EXPECT_TRUE(Holds(h.session.state, {{"gain", 10},
                                      {"r1Ideal", 150000},
                                      {"r2Ideal", 150000},
                                      {"r4Ideal", 25000},
                                      {"rTotalSingle", 250000},
                                      {"r3Ideal", 225000},
                                      {"c1Ideal", 3.5333332e-07f},
                                      {"c2Ideal", 2.65e-06f},
                                      {"c3Ideal", 1.05999995e-07f}}));
  // R2 is never looked up and the dual total is not written.
  EXPECT_TRUE(Holds(h.session.state, {{"r2Std", 0}, {"rTotalDual", 0}}));
}

TEST(SingleValues, GainBelowOne) {
  Harness h;
  Prepare(h, {.vin = 2, .vout = 1});
  EXPECT_EQ(h.Run(ComputeSingleValues), -1);
  EXPECT_TRUE(Holds(h.session.state, {{"gain", 0.5f},
                                      {"r4Ideal", 50000},
                                      {"rTotalSingle", 100000},
                                      {"r3Ideal", 50000},
                                      {"r1Ideal", 150000},
                                      {"c3Ideal", 5.2999997e-08f}}));
}

// Input 0.3: the dual R3 divides by the rounded networkCurrent, the single R4 by the unrounded
// product 4.0000000467e-05.
TEST(CalculationDivisors, RoundedAgainstUnroundedCurrent) {
  Harness dual, single;
  Prepare(dual, {.vin = 0.3f, .vout = 3});
  Prepare(single, {.vin = 0.3f, .vout = 3});
  dual.Run(ComputeDualValues);
  single.Run(ComputeSingleValues);
  EXPECT_TRUE(SameFloat(7500.00048828125f, dual.session.state.r3Ideal));
  EXPECT_TRUE(SameFloat(7500, single.session.state.r4Ideal));
}

// ---- Both ------------------------------------------------------------------------------------

TEST(ComputingValues, NoticeOnTheClearedScreenKeepsTheBottomRow) {
  Harness h;
  h.console.SetColours(0, 7);
  h.console.MoveCursor(25, 1);
  h.console.PrintText(Padded(" The form's bottom line", 80), false);
  Prepare(h, {.vin = 1, .vout = 10});
  EXPECT_EQ(h.Run(ComputeDualValues), -1);
  ScreenBuilder expected(25);
  expected.Fill(1, 24, 15, 1);
  expected.Put(12, 32, "COMPUTING VALUES", 15, 1);
  expected.Put(25, 1, Padded(" The form's bottom line", 80), 0, 7);
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
}

class ReturningToMenu : public ::testing::TestWithParam<SupplyMode> {};

TEST_P(ReturningToMenu, NothingShownChangedOrOpened) {
  Harness h;
  std::vector<std::string> opened;
  Prepare(h, {.vin = 1, .vout = 10}, &opened);
  h.console.MoveCursor(5, 5);
  h.console.PrintText("the form as it was", true);
  DesignState& s = h.session.state;
  h.session.menu.SetReturnToMenu();
  float value = 1;
  for (const NamedField& n : kNumbers) s.*n.field = value++;  // every field a different number
  const DesignState before = s;
  const std::string text = h.Text(), attributes = h.Attributes();
  EXPECT_EQ(h.Run(GetParam() == SupplyMode::Dual ? ComputeDualValues : ComputeSingleValues), -1);
  for (const NamedField& n : kNumbers) EXPECT_EQ(s.*n.field, before.*n.field) << n.name;
  EXPECT_EQ(h.Text(), text);
  EXPECT_EQ(h.Attributes(), attributes);
  EXPECT_TRUE(opened.empty());
}

INSTANTIATE_TEST_SUITE_P(Supplies, ReturningToMenu,
                         ::testing::Values(SupplyMode::Dual, SupplyMode::Single),
                         [](const auto& info) {
                           return std::string(info.param == SupplyMode::Dual ? "Dual" : "Single");
                         });

// The tolerance selects the resistor table by exact comparison; the capacitor table follows.
struct ToleranceCase {
  const char* name;
  float tolerance;
  const char* table;
};

class ToleranceTable : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(ToleranceTable, OpensTheChosenTableThenTheCapacitors) {
  for (SupplyMode mode : {SupplyMode::Dual, SupplyMode::Single}) {
    Harness h;
    std::vector<std::string> opened;
    Prepare(h, {.vin = 1, .vout = 10, .tolerance = GetParam().tolerance}, &opened);
    h.Run(mode == SupplyMode::Dual ? ComputeDualValues : ComputeSingleValues);
    EXPECT_EQ(opened, (std::vector<std::string>{GetParam().table, "CAPTRARY.DAT"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ToleranceTable,
                         ::testing::Values(ToleranceCase{"Zero", 0, "1RESARY.DAT"},
                                           ToleranceCase{"One", 1, "1RESARY.DAT"},
                                           ToleranceCase{"Two", 2, "1RESARY.DAT"},
                                           ToleranceCase{"SevenAndAHalf", 7.5f, "1RESARY.DAT"},
                                           ToleranceCase{"Five", 5, "5RESARY.DAT"},
                                           ToleranceCase{"JustAboveFive",
                                                         std::nextafter(5.0f, 6.0f), "1RESARY.DAT"},
                                           ToleranceCase{"Ten", 10, "10RESARY.DAT"},
                                           ToleranceCase{"MinusTen", -10, "1RESARY.DAT"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Standard values from the generated tables --------------------------------------------------

// The worked dual example in each resistor series. The neighbours of each ideal value:
//   E96: R1 22500 between 22100 and 22600, R2 225000 between 221000 and 226000, R3 25000
//        between 24900 and 25500: the upper, the upper and the lower one.
//   E24: 22000/24000, 220000/240000, 24000/27000: always the lower one.
//   E12: 22000/27000, 220000/270000, 22000/27000: the lower, the lower and the upper one.
//   Capacitors (E12): C1 1.18e-6 between 1.0e-6 and 1.2e-6, C2 2.65e-7 between 2.2e-7 and
//   2.7e-7: the upper ones. Each standard value is the table's double rounded to single.
struct SeriesCase {
  const char* name;
  float tolerance;
  float r1, r2, r3;
};

class DualStandardValues : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(DualStandardValues, WorkedExample) {
  const SeriesCase& c = GetParam();
  Harness h;
  Prepare(h, {.vin = 1, .vout = 10, .tolerance = c.tolerance});
  h.Run(ComputeDualValues);
  EXPECT_TRUE(Holds(h.session.state, {{"r1Std", c.r1},
                                      {"r2Std", c.r2},
                                      {"r3Std", c.r3},
                                      {"c1Std", static_cast<float>(1.2e-6)},
                                      {"c2Std", static_cast<float>(2.7e-7)}}));
  const OutsideTableMarks& m = h.session.outsideTable;
  EXPECT_FALSE(m.r1 || m.r2 || m.r3 || m.c1 || m.c2);
}

INSTANTIATE_TEST_SUITE_P(Series, DualStandardValues,
                         ::testing::Values(SeriesCase{"E96", 1, 22600, 226000, 24900},
                                           SeriesCase{"E24", 5, 22000, 220000, 24000},
                                           SeriesCase{"E12", 10, 22000, 220000, 27000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The worked single example from the 1 % table: R1 150000 is an E96 value; R3 225000 lies
// between 221000 and 226000, R4 25000 between 24900 and 25500. C1 3.53e-7 between 3.3e-7 and
// 3.9e-7, C2 2.65e-6 between 2.2e-6 and 2.7e-6, C3 1.06e-7 between 1.0e-7 and 1.2e-7.
TEST(SingleStandardValues, WorkedExample) {
  Harness h;
  Prepare(h, {.vin = 1, .vout = 10});
  h.Run(ComputeSingleValues);
  EXPECT_TRUE(Holds(h.session.state, {{"r1Std", 150000},
                                      {"r2Std", 0},
                                      {"r3Std", 226000},
                                      {"r4Std", 24900},
                                      {"c1Std", static_cast<float>(3.3e-7)},
                                      {"c2Std", static_cast<float>(2.7e-6)},
                                      {"c3Std", static_cast<float>(1.0e-7)}}));
}

// Levels one unit in the last place apart: the dual R2 and R1 come out 0 and C1 infinite, the
// single R3 0. Each lies outside its table and gets the nearer end, marked.
TEST(LevelsOneUnitApart, DualGivesTheTableEndsMarked) {
  Harness h;
  const float vin = 5.651954650878906f;
  Prepare(h, {.vin = vin, .vout = std::nextafter(vin, 10.0f)});
  EXPECT_EQ(h.Run(ComputeDualValues), -1);
  const DesignState& s = h.session.state;
  EXPECT_TRUE(Holds(s, {{"r2Ideal", 0}, {"r1Ideal", 0}, {"c1Ideal", INFINITY}}));
  EXPECT_TRUE(Holds(s, {{"r1Std", 1}, {"r2Std", 1}, {"r3Std", 140000}, {"c1Std", 1}}));
  const OutsideTableMarks& m = h.session.outsideTable;
  EXPECT_TRUE(m.r1 && m.r2 && m.c1);
  EXPECT_FALSE(m.r3 || m.c2);
}

TEST(LevelsOneUnitApart, SingleGivesTheFirstResistorMarked) {
  Harness h;
  const float vin = 1.3107205629348755f;
  Prepare(h, {.vin = vin, .vout = std::nextafter(vin, 10.0f)});
  EXPECT_EQ(h.Run(ComputeSingleValues), -1);
  const DesignState& s = h.session.state;
  EXPECT_TRUE(Holds(s, {{"r3Ideal", 0}, {"r3Std", 1}}));
  EXPECT_TRUE(h.session.outsideTable.r3);
  EXPECT_FALSE(h.session.outsideTable.r4);
}

// The traced request, typed into the form: menu 1; 60 and 20000 (a swing limit of 42); input 1,
// output 10, supply 12, load 10000 and ENTER at the tolerance (0, so the 1 % table). The values
// are those of the worked example above: R1 22600, R2 226000, R3 24900, C1 1.2e-6, C2 2.7e-7.
TEST(TracedRequest, FromTheFormToTheStandardValues) {
  Harness h("60\n20000\n1\n10\n12\n10000\n\n");
  std::vector<std::string> opened;
  h.session.openedTables = &opened;
  h.session.menu.menuSelectionText = "1";
  h.session.menu.menuChoice = 1;
  h.session.mode = SupplyMode::Dual;
  ASSERT_EQ(h.Run(EnterRequirements), -1);
  ASSERT_FALSE(h.session.menu.ReturningToMenu());
  EXPECT_TRUE(Holds(h.session.state, {{"voutLimit", 42}, {"tolerancePct", 0}, {"vcc", 12}}));
  EXPECT_EQ(h.Run(ComputeDualValues), -1);
  EXPECT_EQ(h.TextRow(12).substr(31, 16), "COMPUTING VALUES");
  EXPECT_TRUE(Holds(h.session.state, {{"gain", 10},
                                      {"r1Std", 22600},
                                      {"r2Std", 226000},
                                      {"r3Std", 24900},
                                      {"c1Std", static_cast<float>(1.2e-6)},
                                      {"c2Std", static_cast<float>(2.7e-7)}}));
  EXPECT_EQ(opened, (std::vector<std::string>{"1RESARY.DAT", "CAPTRARY.DAT"}));
}

}  // namespace
}  // namespace quillden
