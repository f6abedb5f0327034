// The entry form: frame, frequencies, then the signal and supply fields, load and tolerance.
#include "app/steps.h"
#include "console/numeric_value.h"
#include "entry/entry_field.h"
#include "entry/output_swing_limit.h"
#include "entry/signal_supply.h"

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

// Messages and their prompts.
constexpr FormText kFrequencyNegative{" Frequency must be positive.", 65};
constexpr FormText kFrequencyNegativePrompt{kTryAgain, 47};
constexpr FormText kBelowLowest{" Must be greater then or equal to lowest expected frequency.", 65};
constexpr FormText kBelowLowestPrompt{kTryAgain, 47};
constexpr FormText kInpractical{" That frequency is inpractical for this design.", 65};
constexpr FormText kInpracticalPrompt{kTryAgain, 44};
constexpr FormText kLoadNegative{" The load must be a positive value.", 42};
constexpr FormText kLoadNegativePrompt{kTryAgian};
constexpr FormText kLoadZero{" The load can't be 0.", 41};
constexpr FormText kLoadZeroPrompt{kTryAgian};

constexpr float kLowestDefault = 60.0f;
constexpr float kLowestMaximum = 64000000.0f;
constexpr float kHighestMaximum = 112000000.0f;

// A number too large to store is answered like each field's first message.
constexpr NumericField kLowestField{.row = 5,
                                    .blankColumn = 63,
                                    .blanks = 9,
                                    .messageRow = 6,
                                    .messageWidth = kFrequencyNegative.width,
                                    .promptRow = 7,
                                    .prompt = kFrequencyNegativePrompt};
constexpr NumericField kHighestField{.row = 8,
                                     .blankColumn = 62,
                                     .blanks = 10,
                                     .messageRow = 8,
                                     .messageWidth = kFrequencyNegative.width,
                                     .promptRow = 9,
                                     .prompt = kFrequencyNegativePrompt};
constexpr NumericField kLoadField{.row = 19,
                                  .blankColumn = 29,
                                  .blanks = 12,
                                  .messageRow = 19,
                                  .messageWidth = kLoadNegative.width,
                                  .promptRow = 20,
                                  .prompt = kLoadNegativePrompt};

void DrawFrame(Session& session) {
  Console& console = session.console;
  console.SetColours(0, 3);
  console.ClearScreen();
  console.SetColours(15, 1);
  PrintAt(console, 2, 1, FormText{kHeader, 80});
  // Ending this line scrolls rows 1 to 24: the header stands on row 1 from here on.
  PrintAt(console, 25, 1, FormText{kBottomLine, 80});
  const double choice = session.state.menuChoice;
  if (choice == 1) PrintAt(console, 3, kFormColumn, {kDualHeading, kFormWidth});
  if (choice == 2) PrintAt(console, 3, kFormColumn, {kSingleHeading, kFormWidth});
}

bool AskLowestFrequency(Session& session) {
  Console& console = session.console;
  DesignState& state = session.state;
  const auto draw = [&] {
    console.SetColours(0, 7);
    PrintAt(console, 4, kFormColumn, std::string(kFormWidth, ' '));
    PrintAt(console, 5, kFormColumn, {kLowestLabel, kFormWidth});
    PrintAt(console, 6, kFormColumn, {kLowestNote, kFormWidth});
    PrintAt(console, 7, kFormColumn, std::string(kFormWidth, ' '));
  };
  const auto accepts = [&] {
    if (state.fLow < 0) {
      Reject(console, 6, kFrequencyNegative, 7, kFrequencyNegativePrompt);
      return false;
    }
    if (state.fLow < kLowestDefault) {
      state.fLow = kLowestDefault;
      console.MoveCursor(5, 64);
      console.SetColours(15, 1);
      console.PrintText("60", true);
      return true;
    }
    if (state.fLow > kLowestMaximum) {
      Reject(console, 6, kInpractical, 7, kInpracticalPrompt);
      return false;
    }
    return true;
  };
  return AskNumericField(session, kLowestField, draw, state.fLow, accepts);
}

bool AskHighestFrequency(Session& session) {
  Console& console = session.console;
  DesignState& state = session.state;
  const auto draw = [&] {
    console.SetColours(0, 7);
    PrintAt(console, 8, kFormColumn, {kHighestLabel, kFormWidth});
    PrintAt(console, 9, kFormColumn, std::string(kFormWidth, ' '));
  };
  const auto accepts = [&] {
    if (state.fHigh < 0) {
      Reject(console, 8, kFrequencyNegative, 9, kFrequencyNegativePrompt);
    } else if (state.fHigh < state.fLow) {
      Reject(console, 8, kBelowLowest, 9, kBelowLowestPrompt);
    } else if (state.fHigh > kHighestMaximum) {
      Reject(console, 8, kInpractical, 9, kInpracticalPrompt);
    } else {
      return true;
    }
    return false;
  };
  return AskNumericField(session, kHighestField, draw, state.fHigh, accepts);
}

bool AskLoad(Session& session) {
  Console& console = session.console;
  DesignState& state = session.state;
  const auto draw = [&] {
    console.SetColours(0, 7);
    PrintAt(console, 19, kFormColumn, {kLoadLabel, kFormWidth});
    PrintAt(console, 20, kFormColumn, std::string(kFormWidth, ' '));
  };
  const auto accepts = [&] {
    if (state.loadOhms < 0) {
      Reject(console, 19, kLoadNegative, 20, kLoadNegativePrompt);
    } else if (state.loadOhms == 0) {
      Reject(console, 19, kLoadZero, 20, kLoadZeroPrompt);
    } else {
      return true;
    }
    return false;
  };
  return AskNumericField(session, kLoadField, draw, state.loadOhms, accepts);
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
    session.state.SetReturnToMenu();
    return;
  }
  // A number too large to store counts as no number: the 1 % default.
  const NumericResult number = NumericValue(entry);
  session.state.tolerancePct = FitsSingle(number) ? static_cast<float>(number.value) : 0.0f;
}

}  // namespace

void EnterRequirements(Session& session) {
  DrawFrame(session);
  if (!AskLowestFrequency(session)) return;
  if (!AskHighestFrequency(session)) return;
  LookUpOutputSwingLimit(session);
  if (session.state.menuChoice == 1) EnterSignalAndSupplyDual(session);
  if (session.state.menuChoice == 2) EnterSignalAndSupplySingle(session);
  if (session.state.ReturningToMenu()) return;
  if (!AskLoad(session)) return;
  AskTolerance(session);
}

}  // namespace quillden
