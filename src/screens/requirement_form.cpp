// The entry form: frame, then each field of the request in the form's order.
#include "core/entry/output_swing_limit.h"
#include "core/text/numeric_value.h"
#include "screens/entry_field.h"
#include "screens/signal_supply.h"
#include "screens/steps.h"

namespace quillden {
namespace {

// Frame.
constexpr std::string_view kHeader =
    "                 VELKAN - CAPACITOR-COUPLED NONINVERTING OP-AMP";
constexpr std::string_view kBottomLine =
    "       Provide the required parameters then <ENTER>;     <M> for MAIN MENU";
constexpr std::string_view kDualHeading = "                           DUAL SUPPLY";
constexpr std::string_view kSingleHeading = "                          SINGLE SUPPLY";

// Lowest expected frequency, rows 4 to 7.
constexpr std::string_view kLowestLabel = " Lowest expected frequency of input signal (in hertz)=";
constexpr std::string_view kLowestNote = " On <ENTER> or 0 computer defaults to 60.";
// Highest expected frequency, rows 8 and 9.
constexpr std::string_view kHighestLabel = " Highest expected frequency of input signal(in hertz)=";
// Load, rows 19 and 20.
constexpr std::string_view kLoadLabel = " The load (in ohms)=";
// Tolerance, rows 21 and 22.
constexpr std::string_view kToleranceLabel = " Resistor tolerance (1, 5, or 10)=";
constexpr std::string_view kToleranceNote = " On <ENTER> computer defualts to 1%.";

constexpr NumericField kLowestField{.id = EntryField::LowestFrequency,
                                    .row = 5,
                                    .blankColumn = 63,
                                    .blanks = 9,
                                    .messageRow = 6,
                                    .promptRow = 7};
constexpr NumericField kHighestField{.id = EntryField::HighestFrequency,
                                     .row = 8,
                                     .blankColumn = 62,
                                     .blanks = 10,
                                     .messageRow = 8,
                                     .promptRow = 9};
constexpr NumericField kLoadField{.id = EntryField::Load,
                                  .row = 19,
                                  .blankColumn = 29,
                                  .blanks = 12,
                                  .messageRow = 19,
                                  .promptRow = 20};

void DrawFrame(Session& session) {
  Console& console = session.console;
  console.SetColours(0, 3);
  console.ClearScreen();
  console.SetColours(15, 1);
  PrintAt(console, 2, 1, FormText{kHeader, 80});
  // Ending this line scrolls rows 1 to 24: the header stands on row 1 from here on.
  PrintAt(console, 25, 1, FormText{kBottomLine, 80});
  switch (session.mode) {
    case SupplyMode::Dual:
      PrintAt(console, 3, kFormColumn, {kDualHeading, kFormWidth});
      break;
    case SupplyMode::Single:
      PrintAt(console, 3, kFormColumn, {kSingleHeading, kFormWidth});
      break;
  }
}

bool AskLowestFrequency(Session& session) {
  Console& console = session.console;

  const auto draw = [&] {
    console.SetColours(0, 7);
    PrintAt(console, 4, kFormColumn, std::string(kFormWidth, ' '));
    PrintAt(console, 5, kFormColumn, {kLowestLabel, kFormWidth});
    PrintAt(console, 6, kFormColumn, {kLowestNote, kFormWidth});
    PrintAt(console, 7, kFormColumn, std::string(kFormWidth, ' '));
  };
  EntryNotes notes;
  if (!AskNumericField(session, kLowestField, draw, notes)) return false;
  if (notes.lowestRaisedTo60) {
    console.MoveCursor(5, 64);
    console.SetColours(15, 1);
    console.PrintText("60", true);
  }
  return true;
}

bool AskHighestFrequency(Session& session) {
  Console& console = session.console;

  const auto draw = [&] {
    console.SetColours(0, 7);
    PrintAt(console, 8, kFormColumn, {kHighestLabel, kFormWidth});
    PrintAt(console, 9, kFormColumn, std::string(kFormWidth, ' '));
  };
  EntryNotes notes;
  return AskNumericField(session, kHighestField, draw, notes);
}

bool AskLoad(Session& session) {
  Console& console = session.console;

  const auto draw = [&] {
    console.SetColours(0, 7);
    PrintAt(console, 19, kFormColumn, {kLoadLabel, kFormWidth});
    PrintAt(console, 20, kFormColumn, std::string(kFormWidth, ' '));
  };
  EntryNotes notes;
  return AskNumericField(session, kLoadField, draw, notes);
}

// Asked once and stored as typed; the colours of the entry field stay current.
void AskTolerance(Session& session) {
  Console& console = session.console;
  PrintAt(console, 21, kFormColumn, {kToleranceLabel, kFormWidth});
  PrintAt(console, 22, kFormColumn, {kToleranceNote, kFormWidth});
  console.SetColours(15, 1);
  PrintAt(console, 21, 43, std::string(4, ' '));
  console.MoveCursor(21, 44);
  const std::string entry = console.ReadLine("");
  if (AsksForMenu(entry)) {
    session.menu.SetReturnToMenu();
    return;
  }
  session.state.*RuleOf(EntryField::Tolerance).stored = ToleranceValue(NumericValue(entry));
}

// The signal levels and the supply are asked by the supply's own step, which takes the three
// fields from the input signal on.
void EnterSignalAndSupply(Session& session) {
  switch (session.mode) {
    case SupplyMode::Dual:
      EnterSignalAndSupplyDual(session);
      break;
    case SupplyMode::Single:
      EnterSignalAndSupplySingle(session);
      break;
  }
}

// One field of kEntryFields; false when the form is left for the menu.
bool AskField(Session& session, const EntryFieldRule& rule) {
  switch (rule.field) {
    case EntryField::LowestFrequency:
      return AskLowestFrequency(session);
    case EntryField::HighestFrequency:
      return AskHighestFrequency(session);
    case EntryField::InputSignal:
      EnterSignalAndSupply(session);
      break;
    case EntryField::OutputSignal:
    case EntryField::Supply:
      break;  // asked with the input signal
    case EntryField::Load:
      return AskLoad(session);
    case EntryField::Tolerance:
      AskTolerance(session);
      break;
  }
  return !session.menu.ReturningToMenu();
}

}  // namespace

// The fields in the order of kEntryFields, which the design command walks too. The highest
// frequency's acceptance sets the output swing limit the signal fields are asked against.
void EnterRequirements(Session& session) {
  DrawFrame(session);
  for (const EntryFieldRule& rule : kEntryFields) {
    if (!AskField(session, rule)) return;
  }
}

}  // namespace quillden
