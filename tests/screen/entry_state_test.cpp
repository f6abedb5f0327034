// What the entry form leaves in the design state: after a complete form, after M at each field,
// and from one menu pass to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "entry_form_expectation.h"
#include "screens/steps.h"
#include "support/design_state_fields.h"

namespace quillden {
namespace {

using entry_testing::DualEntries;
using entry_testing::Field;
using entry_testing::FormExpectation;
using entry_testing::FormRun;
using entry_testing::SingleEntries;
using testing::SameScreen;

using testing::NamedField;
const std::vector<NamedField>& kNumbers = testing::kDesignStateNumbers;

// What a session should hold: the design's fields and the menu's.
struct ExpectedState : DesignState {
  MenuState menu;
};

// Every field of the state and the menu against the expectation.
::testing::AssertionResult SameState(const ExpectedState& expected, const Session& session) {
  const DesignState& actual = session.state;
  const MenuState& actualMenu = session.menu;
  auto failure = ::testing::AssertionFailure();
  bool same = true;
  for (const NamedField& n : kNumbers) {
    if (expected.*n.field != actual.*n.field) {
      same = false;
      failure << "\n"
              << n.name << ": expected " << expected.*n.field << ", got " << actual.*n.field;
    }
  }
  const MenuState& menu = expected.menu;
  if (menu.menuChoice != actualMenu.menuChoice) same = false, failure << "\nmenuChoice differs";
  if (menu.menuSelectionText != actualMenu.menuSelectionText) {
    same = false, failure << "\nmenuSelectionText differs";
  }
  if (menu.returnToMenu != actualMenu.returnToMenu) {
    same = false;
    failure << "\nreturnToMenu: expected [" << menu.returnToMenu << "], got ["
            << actualMenu.returnToMenu << "]";
  }
  return same ? ::testing::AssertionSuccess() : failure;
}

struct Completion {
  const char* name;
  int menuChoice;
  std::vector<std::string> entries;  // lowest frequency to tolerance
  float fLow, fHigh, voutLimit, vinPkPk, voutPkPk, vcc, loadOhms, tolerancePct;
};

// A complete form stores every requirement and nothing else; no entry was refused.
TEST(EntryState, CompleteFormStoresEveryRequirement) {
  for (const Completion& c : {
           Completion{"dual, the edges that pass",
                      1,
                      {"", "60", "1", "42", "22", "1E9", ""},
                      60,
                      60,
                      42,
                      1,
                      42,
                      22,
                      1e9f,
                      0},
           Completion{"dual, the highest frequencies",
                      1,
                      {"64000002", "112000000", ".1", ".341", "5", "10000", "3"},
                      64000000,
                      112000000,
                      0.341f,
                      0.1f,
                      0.341f,
                      5,
                      10000,
                      3},
           Completion{"dual, 2 MHz",
                      1,
                      {"59.9", "2000000", "2", "17.5", "9.75", "47", "10"},
                      60,
                      2000000,
                      17.5f,
                      2,
                      17.5f,
                      9.75f,
                      47,
                      10},
           Completion{"single, output at the halved limit",
                      2,
                      {"60", "2000000", "1", "8.75", "9.75", "1", "7.5"},
                      60,
                      2000000,
                      8.75f,
                      1,
                      8.75f,
                      9.75f,
                      1,
                      7.5f},
           Completion{"single, 500 kHz",
                      2,
                      {"1000", "500000", "2", "21", "22", "47", "1E400"},
                      1000,
                      500000,
                      21,
                      2,
                      21,
                      22,
                      47,
                      0},
           Completion{"single, smallest supply",
                      2,
                      {"100", "1E5", "1", "4", "5", "10", "5"},
                      100,
                      100000,
                      21,
                      1,
                      4,
                      5,
                      10,
                      5},
       }) {
    std::string keys;
    for (const std::string& entry : c.entries) keys += entry + "\n";
    FormRun run(keys, c.menuChoice);
    EXPECT_EQ(run.Run(EnterRequirements), -1) << c.name;
    ExpectedState expected;
    expected.menu.menuChoice = c.menuChoice;
    expected.fLow = c.fLow, expected.fHigh = c.fHigh, expected.voutLimit = c.voutLimit;
    expected.vinPkPk = c.vinPkPk, expected.voutPkPk = c.voutPkPk, expected.vcc = c.vcc;
    expected.loadOhms = c.loadOhms, expected.tolerancePct = c.tolerancePct;
    EXPECT_TRUE(SameState(expected, run.session)) << c.name;
    EXPECT_EQ(run.device.Beeps(), 0) << c.name;
    EXPECT_EQ(run.device.KeysLeft(), 0u) << c.name;
  }
}

struct Leaving {
  const char* name;
  int menuChoice;
  Field field;         // where M is typed
  std::string before;  // entries typed at that field first (each rejected)
  const char* menu;    // the entry that leaves
  float keptValue;     // what that field holds afterwards
};

void PrintTo(const Leaving& l, std::ostream* os) {
  *os << l.name;
}

class EntryLeaving : public ::testing::TestWithParam<Leaving> {};

// M leaves at once: earlier fields keep their accepted values, the field asked keeps what it held
// (its reset value or its last rejected entry), later fields are untouched.
TEST_P(EntryLeaving, EarlierFieldsKeptLaterUntouched) {
  const Leaving& l = GetParam();
  const FormExpectation form{l.menuChoice, l.menuChoice == 1 ? DualEntries() : SingleEntries()};
  FormRun run(form.KeysBefore(l.field) + l.before + l.menu + "\n", l.menuChoice);
  EXPECT_EQ(run.Run(EnterRequirements), -1);
  EXPECT_EQ(run.device.KeysLeft(), 0u);

  // The standard walk's accepted values, field by field.
  const bool dual = l.menuChoice == 1;
  ExpectedState expected;
  expected.menu.menuChoice = l.menuChoice;
  expected.menu.SetReturnToMenu();
  const auto reached = [&](Field f) { return static_cast<int>(l.field) > static_cast<int>(f); };
  if (reached(Field::Lowest)) expected.fLow = 1000;
  if (reached(Field::Highest)) {
    expected.fHigh = dual ? 2000000 : 500000;
    expected.voutLimit = dual ? 17.5f : 42;
  }
  if (!dual && static_cast<int>(l.field) >= static_cast<int>(Field::Input)) {
    expected.voutLimit = 21;
  }
  if (reached(Field::Input)) expected.vinPkPk = 1;
  if (reached(Field::Output)) expected.voutPkPk = 10;
  if (reached(Field::Supply)) expected.vcc = 12;
  if (reached(Field::Load)) expected.loadOhms = 10000;
  const NamedField asked = [&] {
    switch (l.field) {
      case Field::Lowest:
        return kNumbers[2];
      case Field::Highest:
        return kNumbers[6];
      case Field::Input:
        return kNumbers[1];
      case Field::Output:
        return kNumbers[0];
      case Field::Supply:
        return kNumbers[5];
      case Field::Load:
        return kNumbers[3];
      default:
        return kNumbers[4];
    }
  }();
  expected.*asked.field = l.keptValue;
  EXPECT_TRUE(SameState(expected, run.session));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EntryLeaving,
    ::testing::Values(
        Leaving{"DualLowest", 1, Field::Lowest, "", "M", 0},
        Leaving{"DualLowestAfterRejection", 1, Field::Lowest, "-1\n\n", "m45", -1},
        Leaving{"DualHighest", 1, Field::Highest, "", "Menu", 0},
        Leaving{"DualHighestAfterRejection", 1, Field::Highest, "112000005\n\n", "m", 112000008},
        Leaving{"DualInput", 1, Field::Input, "", " m", 0},
        Leaving{"DualOutput", 1, Field::Output, "", "M", 0},
        Leaving{"DualOutputAfterRejection", 1, Field::Output, "17.6\n\n", "M", 17.6f},
        Leaving{"DualOutputAfterTooLarge", 1, Field::Output, "0.5\n\n1E39\n\n", "M", 0.5f},
        Leaving{"DualSupply", 1, Field::Supply, "", "M", 0},
        Leaving{"DualLoad", 1, Field::Load, "-3\n\n", "m", -3},
        Leaving{"DualTolerance", 1, Field::Tolerance, "", "M", 0},
        Leaving{"SingleLowest", 2, Field::Lowest, "", "m", 0},
        Leaving{"SingleHighest", 2, Field::Highest, "", "M", 0},
        Leaving{"SingleInput", 2, Field::Input, "-2\n\n", "M", -2},
        Leaving{"SingleOutput", 2, Field::Output, "21.5\n\n", "M", 21.5f},
        Leaving{"SingleSupply", 2, Field::Supply, "23\n\n", "mm", 23},
        Leaving{"SingleLoad", 2, Field::Load, "", "M", 0},
        Leaving{"SingleTolerance", 2, Field::Tolerance, "", "M", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// M at the tolerance leaves the field colours current, as a completed form does.
TEST(EntryState, LeavingAtTheToleranceKeepsTheFieldColours) {
  const FormExpectation form{1, DualEntries()};
  FormRun run(form.KeysBefore(Field::Tolerance) + "M\n", 1);
  EXPECT_EQ(run.Run(EnterRequirements), -1);
  EXPECT_TRUE(run.session.menu.ReturningToMenu());
  EXPECT_EQ(run.console.Foreground(), 15);
  EXPECT_EQ(run.console.Background(), 1);
}

// Through the program: a dual pass left with M at the output field goes back to the menu, and the
// single pass chosen next starts from a clean state and a freshly drawn form.
TEST(EntryState, NextPassStartsClean) {
  const std::string firstPass = "1\n1000\n2000000\n1\n17.6\n\nM\n";
  FormRun run("\n" + firstPass + "2\n100\n", 2);
  EXPECT_EQ(run.Run(RunProgram), 3);
  ExpectedState expected;
  expected.menu.menuSelectionText = "2";
  expected.menu.menuChoice = 2;
  expected.fLow = 100;
  EXPECT_TRUE(SameState(expected, run.session));
  EXPECT_EQ(run.device.Beeps(), 1);  // the limit message of the first pass

  FormExpectation form{2, SingleEntries()};
  form.entries.fLow = "100";
  const auto screen = form.Build(Field::Highest);
  EXPECT_TRUE(SameScreen(screen.Text(), run.Text()));
  EXPECT_TRUE(SameScreen(screen.Attributes(), run.Attributes()));

  // The same first pass, stopped at the menu that follows it.
  FormRun atMenu("\n" + firstPass, 1);
  EXPECT_EQ(atMenu.Run(RunProgram), 3);
  EXPECT_NE(testing::Harness::Line(atMenu.Text(), 6).find("MAIN MENU"), std::string::npos);
  // Title, menu, four fields, the prompt, the output asked again, the menu.
  EXPECT_EQ(atMenu.device.Waits(), 9);
}

// An input above 42 has no bound on a single rail; the form goes on to the output.
TEST(EntryState, SingleInputHasNoUpperBound) {
  for (const char* vin : {"42.01", "100"}) {
    FormExpectation form{2, SingleEntries()};
    form.entries.vin = vin;
    FormRun run(form.KeysBefore(Field::Output), 2);
    EXPECT_EQ(run.Run(EnterRequirements), 3);
    EXPECT_EQ(run.device.Beeps(), 0) << vin;
    EXPECT_EQ(run.console.CursorRow(), 12) << vin;
    EXPECT_EQ(run.console.CursorColumn(), 60) << vin;
  }
  FormRun dual(FormExpectation{1, DualEntries()}.KeysBefore(Field::Input) + "42\n", 1);
  EXPECT_EQ(dual.Run(EnterRequirements), 3);
  EXPECT_EQ(dual.session.state.vinPkPk, 42.0f);
  EXPECT_EQ(dual.console.CursorRow(), 12);
}

// Checks compare the stored single-precision value: 17.500001 is 17.5 once stored.
TEST(EntryState, ChecksCompareTheStoredValue) {
  FormExpectation form{1, DualEntries()};
  form.entries.vout = "17.5000001";
  FormRun run(form.KeysBefore(Field::Supply), 1);
  EXPECT_EQ(run.Run(EnterRequirements), 3);
  EXPECT_EQ(run.device.Beeps(), 0);
  EXPECT_EQ(run.session.state.voutPkPk, 17.5f);
}

}  // namespace
}  // namespace quillden
