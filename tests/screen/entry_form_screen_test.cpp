// The entry form compared whole (text and colours): as first drawn, at every rejection with its
// message and prompt, drawn again after the prompt, and the rows that embed a number.
#include <gtest/gtest.h>

#include <string>

#include "entry_form_expectation.h"
#include "screens/signal_supply.h"
#include "screens/steps.h"

namespace quillden {
namespace {

using entry_testing::Blanks;
using entry_testing::DualEntries;
using entry_testing::Entries;
using entry_testing::Field;
using entry_testing::FormExpectation;
using entry_testing::FormRun;
using entry_testing::kTryAgain;
using entry_testing::kTryAgian;
using entry_testing::Pad;
using entry_testing::PlaceOf;
using entry_testing::SingleEntries;
using testing::SameScreen;
using testing::ScreenBuilder;

FormExpectation Dual() {
  return {1, DualEntries()};
}
FormExpectation Single() {
  return {2, SingleEntries()};
}

TEST(EntryForm, FirstDrawnWaitsInTheLowestFrequencyField) {
  for (const FormExpectation& form : {Dual(), Single()}) {
    FormRun run("", form.menuChoice);
    EXPECT_EQ(run.Run(EnterRequirements), 3);
    const ScreenBuilder expected = form.Build(Field::Lowest);
    EXPECT_TRUE(SameScreen(expected.Text(), run.Text())) << form.menuChoice;
    EXPECT_TRUE(SameScreen(expected.Attributes(), run.Attributes())) << form.menuChoice;
    EXPECT_EQ(run.console.CursorRow(), 5);
    EXPECT_EQ(run.console.CursorColumn(), 64);
    EXPECT_EQ(run.console.Foreground(), 15);
    EXPECT_EQ(run.console.Background(), 1);
  }
}

// Each field's rows appear when it is first asked, with the earlier entries in their fields.
TEST(EntryForm, RowsAppearFieldByField) {
  for (const FormExpectation& form : {Dual(), Single()}) {
    for (Field field : {Field::Highest, Field::Input, Field::Output, Field::Supply, Field::Load,
                        Field::Tolerance}) {
      FormRun run(form.KeysBefore(field), form.menuChoice);
      EXPECT_EQ(run.Run(EnterRequirements), 3);
      const ScreenBuilder expected = form.Build(field);
      EXPECT_TRUE(SameScreen(expected.Text(), run.Text()))
          << form.menuChoice << " field " << static_cast<int>(field);
      EXPECT_TRUE(SameScreen(expected.Attributes(), run.Attributes()))
          << form.menuChoice << " field " << static_cast<int>(field);
      EXPECT_EQ(run.console.CursorRow(), PlaceOf(field).row);
      EXPECT_EQ(run.console.CursorColumn(), PlaceOf(field).column);
      EXPECT_EQ(run.device.Beeps(), 0);
    }
  }
}

TEST(EntryForm, CompletedFormEndsInTheFieldColours) {
  for (const FormExpectation& form : {Dual(), Single()}) {
    FormRun run(form.KeysBefore(Field::Done), form.menuChoice);
    EXPECT_EQ(run.Run(EnterRequirements), -1);
    const ScreenBuilder expected = form.Build(Field::Done);
    EXPECT_TRUE(SameScreen(expected.Text(), run.Text()));
    EXPECT_TRUE(SameScreen(expected.Attributes(), run.Attributes()));
    EXPECT_EQ(run.console.Foreground(), 15);
    EXPECT_EQ(run.console.Background(), 1);
    EXPECT_FALSE(run.session.menu.ReturningToMenu());
  }
}

struct Rejection {
  const char* name;
  int menuChoice;
  Field field;
  const char* typed;
  int messageRow;
  std::string message;  // as it stands on the screen, blanks included
  int promptRow;
  std::string prompt;
  float DesignState::*stored;
  float storedValue;  // what the field holds while the prompt waits
};

void PrintTo(const Rejection& r, std::ostream* os) {
  *os << r.name;
}

class EntryRejection : public ::testing::TestWithParam<Rejection> {};

// A beep, the message on its row, the prompt below (or, for the limit, on the row below the
// message), then the field drawn and asked again once the prompt is answered.
TEST_P(EntryRejection, MessagePromptAndFieldDrawnAgain) {
  const Rejection& r = GetParam();
  const FormExpectation form = r.menuChoice == 1 ? Dual() : Single();
  const std::string keys = form.KeysBefore(r.field) + r.typed + "\n";

  FormRun run(keys, r.menuChoice);
  EXPECT_EQ(run.Run(EnterRequirements), 3);
  ScreenBuilder expected = form.Build(r.field);
  const entry_testing::EntryPlace at = PlaceOf(r.field);
  expected.Put(at.row, at.column, r.typed, 15, 1);
  expected.Put(r.messageRow, 8, r.message, 0, 7);
  expected.Put(r.promptRow, 8, r.prompt, 0, 7);
  EXPECT_TRUE(SameScreen(expected.Text(), run.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), run.Attributes()));
  EXPECT_EQ(run.console.CursorRow(), r.promptRow);
  EXPECT_EQ(run.console.CursorColumn(), 8 + static_cast<int>(r.prompt.size()));
  EXPECT_EQ(run.session.state.*r.stored, r.storedValue);
  // The beep comes first: the message row does not show the message yet.
  ASSERT_EQ(run.device.screensAtBeep.size(), 1u);
  const std::string rowAtBeep = testing::Harness::Line(run.device.screensAtBeep[0], r.messageRow);
  EXPECT_EQ(rowAtBeep.find(r.message.substr(0, r.message.find_last_not_of(' ') + 1)),
            std::string::npos);

  // Answering the prompt, even with M, draws the field again and asks it once more.
  FormRun again(keys + "M\n", r.menuChoice);
  EXPECT_EQ(again.Run(EnterRequirements), 3);
  const ScreenBuilder redrawn = form.Build(r.field);
  EXPECT_TRUE(SameScreen(redrawn.Text(), again.Text()));
  EXPECT_TRUE(SameScreen(redrawn.Attributes(), again.Attributes()));
  EXPECT_EQ(again.console.CursorRow(), at.row);
  EXPECT_EQ(again.console.CursorColumn(), at.column);
  EXPECT_FALSE(again.session.menu.ReturningToMenu());
}

const std::string kTooLarge = " That number is too large.";
constexpr float kBig = 0;  // a refused number leaves the field at its reset value

INSTANTIATE_TEST_SUITE_P(
    Dual, EntryRejection,
    ::testing::Values(
        Rejection{"LowestNegative", 1, Field::Lowest, "-1", 6,
                  Pad(" Frequency must be positive.", 65), 7, Pad(kTryAgain, 47),
                  &DesignState::fLow, -1},
        Rejection{"LowestInpractical", 1, Field::Lowest, "64000003", 6,
                  Pad(" That frequency is inpractical for this design.", 65), 7, Pad(kTryAgain, 44),
                  &DesignState::fLow, 64000004},
        Rejection{"LowestTooLarge", 1, Field::Lowest, "1.0000E39", 6, Pad(kTooLarge, 65), 7,
                  Pad(kTryAgain, 47), &DesignState::fLow, kBig},
        Rejection{"HighestNegative", 1, Field::Highest, "-5", 8,
                  Pad(" Frequency must be positive.", 65), 9, Pad(kTryAgain, 47),
                  &DesignState::fHigh, -5},
        Rejection{"HighestEmptyBelowLowest", 1, Field::Highest, "", 8,
                  Pad(" Must be greater then or equal to lowest expected frequency.", 65), 9,
                  Pad(kTryAgain, 47), &DesignState::fHigh, 0},
        Rejection{"HighestBelowLowest", 1, Field::Highest, "999.9", 8,
                  Pad(" Must be greater then or equal to lowest expected frequency.", 65), 9,
                  Pad(kTryAgain, 47), &DesignState::fHigh, 999.9f},
        Rejection{"HighestInpractical", 1, Field::Highest, "112000005", 8,
                  Pad(" That frequency is inpractical for this design.", 65), 9, Pad(kTryAgain, 44),
                  &DesignState::fHigh, 112000008},
        Rejection{"HighestTooLarge", 1, Field::Highest, "1.0000E400", 8, Pad(kTooLarge, 65), 9,
                  Pad(kTryAgain, 47), &DesignState::fHigh, kBig},
        Rejection{"InputNegative", 1, Field::Input, "-1.000000", 10,
                  Pad(" The input signal must be a positive value.", 61), 11, kTryAgian,
                  &DesignState::vinPkPk, -1},
        Rejection{"InputZero", 1, Field::Input, "", 10, Pad(" The input signal can not be 0.", 61),
                  11, kTryAgain, &DesignState::vinPkPk, 0},
        Rejection{"InputAbove42", 1, Field::Input, "42.01", 10,
                  Pad(" Input can not be greater then 42 volts pk-pk.", 61), 11, kTryAgain,
                  &DesignState::vinPkPk, 42.01f},
        Rejection{"InputTooLarge", 1, Field::Input, "-1.00E400", 10, Pad(kTooLarge, 61), 11,
                  kTryAgian, &DesignState::vinPkPk, kBig},
        Rejection{"OutputNegative", 1, Field::Output, "-1.0000000", 12,
                  Pad(" The output signal must be a positive value.", 62), 13, Pad(kTryAgian, 44),
                  &DesignState::voutPkPk, -1},
        Rejection{"OutputZero", 1, Field::Output, "x", 12,
                  Pad(" The output signal can not be 0.", 62), 13, Pad(kTryAgain, 44),
                  &DesignState::voutPkPk, 0},
        Rejection{"OutputEqualsInput", 1, Field::Output, "1", 12,
                  Pad(" Use a voltage follower if you want a gain of 1.", 62), 13,
                  Pad(kTryAgain, 44), &DesignState::voutPkPk, 1},
        Rejection{"OutputBelowInput", 1, Field::Output, ".5", 12,
                  Pad(" Output must be greater than input; gain can not be below 1.", 62), 13,
                  Pad(kTryAgain, 44), &DesignState::voutPkPk, 0.5f},
        Rejection{"OutputAboveLimit", 1, Field::Output, "17.6", 12,
                  " Highest expected frequency limits output to 17.5 volts pk-pk    ", 13,
                  Pad(kTryAgian, 45), &DesignState::voutPkPk, 17.6f},
        Rejection{"OutputTooLarge", 1, Field::Output, "1.00000E39", 12, Pad(kTooLarge, 62), 13,
                  Pad(kTryAgian, 44), &DesignState::voutPkPk, kBig},
        Rejection{"SupplyNegative", 1, Field::Supply, "-1.000000000000", 15,
                  Pad(" You must enter a positive value.", 56), 16, kTryAgain, &DesignState::vcc,
                  -1},
        Rejection{"SupplyBelowMinimum", 1, Field::Supply, "5.9", 15,
                  " Supply voltage can not be less then 6 volts.", 16, kTryAgain, &DesignState::vcc,
                  5.9f},
        Rejection{"SupplyAbove22", 1, Field::Supply, "22.5", 15,
                  Pad(" Supply voltage should not more then 22 volts.", 55), 16, kTryAgain,
                  &DesignState::vcc, 22.5f},
        Rejection{"SupplyTooLarge", 1, Field::Supply, "1.000000000000E39", 15, Pad(kTooLarge, 56),
                  16, kTryAgain, &DesignState::vcc, kBig},
        Rejection{"LoadNegative", 1, Field::Load, "-1.00000000000000000", 19,
                  Pad(" The load must be a positive value.", 42), 20, kTryAgian,
                  &DesignState::loadOhms, -1},
        Rejection{"LoadZero", 1, Field::Load, "0.000000000000000000", 19,
                  Pad(" The load can't be 0.", 41), 20, kTryAgian, &DesignState::loadOhms, 0},
        Rejection{"LoadHugeHexadecimal", 1, Field::Load, "&H1FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", 19,
                  Pad(kTooLarge, 42), 20, kTryAgian, &DesignState::loadOhms, kBig}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Single, EntryRejection,
    ::testing::Values(
        Rejection{"LowestNegative", 2, Field::Lowest, "-1", 6,
                  Pad(" Frequency must be positive.", 65), 7, Pad(kTryAgain, 47),
                  &DesignState::fLow, -1},
        Rejection{"HighestInpractical", 2, Field::Highest, "2E8", 8,
                  Pad(" That frequency is inpractical for this design.", 65), 9, Pad(kTryAgain, 44),
                  &DesignState::fHigh, 2e8f},
        Rejection{"InputNegative", 2, Field::Input, "-1", 10,
                  Pad(" The input signal must be a positive value.", 61), 11, kTryAgian,
                  &DesignState::vinPkPk, -1},
        Rejection{"InputZero", 2, Field::Input, "0", 10, Pad(" The input signal can not be 0.", 61),
                  11, kTryAgain, &DesignState::vinPkPk, 0},
        Rejection{"InputTooLarge", 2, Field::Input, "1E39", 10, Pad(kTooLarge, 61), 11, kTryAgian,
                  &DesignState::vinPkPk, kBig},
        Rejection{"OutputNegative", 2, Field::Output, "-1", 13,
                  Pad(" The output signal must be a positive value.", 62), 14, kTryAgian,
                  &DesignState::voutPkPk, -1},
        Rejection{"OutputZero", 2, Field::Output, "", 13,
                  Pad(" The output signal can not be 0.", 62), 14, kTryAgain,
                  &DesignState::voutPkPk, 0},
        Rejection{"OutputEqualsInput", 2, Field::Output, "1", 13,
                  Pad(" Use a voltage follower if you want a gain of 1.", 62), 14, kTryAgian,
                  &DesignState::voutPkPk, 1},
        Rejection{"OutputBelowInput", 2, Field::Output, ".99", 13,
                  Pad(" Output must be greater than input; gain can not be below 1.", 62), 14,
                  kTryAgain, &DesignState::voutPkPk, 0.99f},
        Rejection{"OutputAboveLimit", 2, Field::Output, "21.01", 12,
                  " Highest expected frequency limits output to 21 volts pk-pk  ", 13,
                  Pad(kTryAgian, 47), &DesignState::voutPkPk, 21.01f},
        Rejection{"OutputTooLarge", 2, Field::Output, "1E39", 13, Pad(kTooLarge, 62), 14, kTryAgian,
                  &DesignState::voutPkPk, kBig},
        Rejection{"SupplyNegative", 2, Field::Supply, "-1", 15,
                  Pad(" You must enter a positive value.", 56), 16, kTryAgain, &DesignState::vcc,
                  -1},
        Rejection{"SupplyBelowMinimum", 2, Field::Supply, "0.0000000000000000", 15,
                  " Supply voltage can not be less then 11 " + Pad("volts.", 17), 16, kTryAgain,
                  &DesignState::vcc, 0},
        Rejection{"SupplyAbove22", 2, Field::Supply, "22.50000000000000", 15,
                  Pad(" Supply voltage can not be more then 22 volts.", 55), 16, kTryAgain,
                  &DesignState::vcc, 22.5f},
        Rejection{"SupplyTooLarge", 2, Field::Supply, "1E39", 15, Pad(kTooLarge, 56), 16, kTryAgain,
                  &DesignState::vcc, kBig},
        Rejection{"LoadZero", 2, Field::Load, "0", 19, Pad(" The load can't be 0.", 41), 20,
                  kTryAgian, &DesignState::loadOhms, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused number leaves the field with its last rejected entry.
TEST(EntryForm, TooLargeKeepsTheLastRejectedEntry) {
  FormRun run("-1\n\n1E39\n", 1);
  EXPECT_EQ(run.Run(EnterRequirements), 3);
  EXPECT_EQ(run.session.state.fLow, -1.0f);
  EXPECT_EQ(run.device.Beeps(), 2);
  EXPECT_EQ(testing::Harness::Line(run.Text(), 6),
            Pad(Blanks(7) + " That number is too large.", 72) + Blanks(8));
}

// An input so small that the gain overflows single precision: the output is refused on the
// output field's message row, with the prompt of its first message; a smaller output whose gain
// fits is then accepted. (10 / 1.4E-45 is about 7E45, above the largest float, 3.4E38;
// 1E-7 / 1.4E-45 is about 7E37.)
TEST(EntryForm, GainBeyondSinglePrecisionIsRefusedAtTheOutput) {
  struct Case {
    FormExpectation form;
    int messageRow;
    std::string prompt;
  };
  for (Case c : {Case{Dual(), 12, Pad(kTryAgian, 44)}, Case{Single(), 13, kTryAgian}}) {
    c.form.entries.vin = "1E-45";
    const std::string keys = c.form.KeysBefore(Field::Output) + "10\n";
    FormRun run(keys, c.form.menuChoice);
    EXPECT_EQ(run.Run(EnterRequirements), 3);
    ScreenBuilder expected = c.form.Build(Field::Output);
    expected.Put(12, 60, "10", 15, 1);
    expected.Put(c.messageRow, 8, Pad(" That gain is too large for this design.", 62), 0, 7);
    expected.Put(c.messageRow + 1, 8, c.prompt, 0, 7);
    EXPECT_TRUE(SameScreen(expected.Text(), run.Text())) << c.form.menuChoice;
    EXPECT_TRUE(SameScreen(expected.Attributes(), run.Attributes())) << c.form.menuChoice;
    EXPECT_EQ(run.device.Beeps(), 1);
    EXPECT_EQ(run.session.state.voutPkPk, 10.0f);

    FormRun accepted(keys + "\n1E-7\n", c.form.menuChoice);
    EXPECT_EQ(accepted.Run(EnterRequirements), 3);
    EXPECT_EQ(accepted.console.CursorRow(), PlaceOf(Field::Supply).row) << c.form.menuChoice;
    EXPECT_EQ(accepted.session.state.voutPkPk, 1e-7f);
  }
}

// Below 60 (or no number at all) the lowest frequency becomes 60, written into its field.
TEST(EntryForm, LowestFrequencyDefaultsTo60InItsField) {
  struct Case {
    const char* typed;
    bool shows60;
    float stored;
  };
  for (const Case& c :
       {Case{"", true, 60}, Case{"0", true, 60}, Case{"30", true, 60}, Case{"59.9", true, 60},
        Case{"abc", true, 60}, Case{"-0", true, 60}, Case{"&100", true, 60}, Case{"&3", true, 60},
        Case{"60", false, 60}, Case{"&H64", false, 100}, Case{"64000000", false, 64000000},
        Case{"64000002", false, 64000000}}) {
    FormExpectation form = Dual();
    form.entries.fLow = c.typed;
    form.entries.lowestShows60 = c.shows60;
    FormRun run(form.KeysBefore(Field::Highest), 1);
    EXPECT_EQ(run.Run(EnterRequirements), 3);
    const ScreenBuilder expected = form.Build(Field::Highest);
    EXPECT_TRUE(SameScreen(expected.Text(), run.Text())) << c.typed;
    EXPECT_TRUE(SameScreen(expected.Attributes(), run.Attributes())) << c.typed;
    EXPECT_EQ(run.session.state.fLow, c.stored) << c.typed;
    EXPECT_EQ(run.device.Beeps(), 0) << c.typed;
  }
}

// The limit line under the output field and the limit message, for the numbers the format
// writes without a leading 0.
TEST(EntryForm, RowsWithEmbeddedNumbers) {
  struct Case {
    int menuChoice;
    const char* fHigh;
    const char* limitShown;
    const char* vin;
    const char* vout;
    std::string limitMessage;
  };
  for (const Case& c : {Case{1, "2000000", "17.5", "1", "17.6",
                             " Highest expected frequency limits output to 17.5 volts pk-pk    "},
                        Case{1, "112000000", ".341", ".1", ".342",
                             " Highest expected frequency limits output to .341 volts pk-pk    "},
                        Case{2, "500000", "21", "1", "22",
                             " Highest expected frequency limits output to 21 volts pk-pk  "},
                        Case{2, "112000000", ".1705", ".1", ".2",
                             " Highest expected frequency limits output to .1705 volts pk-pk  "},
                        Case{2, "2000000", "8.75", "1", "8.76",
                             " Highest expected frequency limits output to 8.75 volts pk-pk  "}}) {
    FormExpectation form{c.menuChoice, c.menuChoice == 1 ? DualEntries() : SingleEntries()};
    form.entries.fHigh = c.fHigh;
    form.entries.vin = c.vin;
    form.entries.limitShown = c.limitShown;
    FormRun asked(form.KeysBefore(Field::Output), c.menuChoice);
    EXPECT_EQ(asked.Run(EnterRequirements), 3);
    const ScreenBuilder expected = form.Build(Field::Output);
    EXPECT_TRUE(SameScreen(expected.Text(), asked.Text())) << c.limitShown;
    EXPECT_TRUE(SameScreen(expected.Attributes(), asked.Attributes())) << c.limitShown;
    EXPECT_EQ(
        testing::Harness::Line(asked.Text(), 13).substr(7),
        Pad(std::string(" Maximum possible is ") + c.limitShown + " volts pk-pk.", 65) + Blanks(8));

    FormRun rejected(form.KeysBefore(Field::Output) + c.vout + "\n", c.menuChoice);
    EXPECT_EQ(rejected.Run(EnterRequirements), 3);
    EXPECT_EQ(testing::Harness::Line(rejected.Text(), 12).substr(7, c.limitMessage.size()),
              c.limitMessage);
    EXPECT_EQ(
        testing::Harness::Line(rejected.Attributes(), 12).substr(7 * 3, 3 * c.limitMessage.size()),
        [&] {
          std::string a;
          for (std::size_t i = 0; i < c.limitMessage.size(); ++i) a += "07 ";
          return a;
        }());
  }
}

// The lowest supply shown on row 16 follows the accepted output.
TEST(EntryForm, SupplyMinimumFollowsTheOutput) {
  struct Case {
    int menuChoice;
    const char* fHigh;
    const char* vout;
    const char* vccMinShown;
  };
  for (const Case& c :
       {Case{1, "500000", "8", "5"}, Case{1, "500000", "9", "5.5"}, Case{1, "500000", "30", "16"},
        Case{1, "500000", "42", "22"}, Case{2, "500000", "4", "5"}, Case{2, "500000", "4.5", "5.5"},
        Case{2, "500000", "10", "11"}, Case{2, "500000", "21", "22"}}) {
    FormExpectation form{c.menuChoice, c.menuChoice == 1 ? DualEntries() : SingleEntries()};
    form.entries.fHigh = c.fHigh;
    form.entries.limitShown = c.menuChoice == 1 ? "42" : "21";
    form.entries.vout = c.vout;
    form.entries.vccMinShown = c.vccMinShown;
    FormRun run(form.KeysBefore(Field::Supply), c.menuChoice);
    EXPECT_EQ(run.Run(EnterRequirements), 3);
    const ScreenBuilder expected = form.Build(Field::Supply);
    EXPECT_TRUE(SameScreen(expected.Text(), run.Text())) << c.vout;
    EXPECT_TRUE(SameScreen(expected.Attributes(), run.Attributes())) << c.vout;
  }
}

// A comma is refused by the line reading itself: "Redo from start" below the field, the next
// line read at column 1, and only that entry reaches the form.
TEST(EntryForm, CommaGivesRedoFromStartInsideTheForm) {
  const FormExpectation form = Dual();
  FormRun run("1,000\n", 1);
  EXPECT_EQ(run.Run(EnterRequirements), 3);
  ScreenBuilder expected = form.Build(Field::Lowest);
  expected.Put(5, 64, "1,000", 15, 1);
  expected.Put(7, 1, "Redo from start", 15, 1);
  EXPECT_TRUE(SameScreen(expected.Text(), run.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), run.Attributes()));
  EXPECT_EQ(run.console.CursorRow(), 8);
  EXPECT_EQ(run.console.CursorColumn(), 1);
  EXPECT_EQ(run.device.Beeps(), 0);

  FormRun retyped("1,000\n1000\n", 1);
  EXPECT_EQ(retyped.Run(EnterRequirements), 3);
  ScreenBuilder next = form.Build(Field::Highest);
  next.Put(5, 64, "1,000", 15, 1);
  next.Put(7, 1, "Redo from start", 15, 1);
  next.Put(8, 1, "1000", 15, 1);
  EXPECT_TRUE(SameScreen(next.Text(), retyped.Text()));
  EXPECT_TRUE(SameScreen(next.Attributes(), retyped.Attributes()));
  EXPECT_EQ(retyped.session.state.fLow, 1000.0f);
}

}  // namespace
}  // namespace quillden
