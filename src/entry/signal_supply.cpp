// The signal and supply fields for both supplies. The two forms share their shape; what differs
// between them stands in one table per supply.
#include "entry/signal_supply.h"

#include "entry/entry_field.h"

namespace quillden {
namespace {

// Rows 10 to 18, as drawn.
constexpr std::string_view kInputLabel = " Maximum magnitude of input signal (pk-pk volts)=";
constexpr std::string_view kOutputLabel = " Desired magnitude of output signal (pk-pk volts)=";
constexpr std::string_view kMaximumPossible = " Maximum possible is";
constexpr std::string_view kMaximumPossibleUnit = "volts pk-pk.";
constexpr std::string_view kSupplyLabel = " Vcc (positive supply rail in volts)=";
constexpr std::string_view kSelectFrom = " Select from";
constexpr std::string_view kSelectFromUnit = "to 22 volts.";
constexpr std::string_view kDualNote = " -Vee assummed to be same value but opposite polarity.";
constexpr std::string_view kSingleNote = " Reference voltage will be Vcc/2.";

// Messages.
constexpr std::string_view kInputNegative = " The input signal must be a positive value.";
constexpr std::string_view kInputZero = " The input signal can not be 0.";
constexpr std::string_view kInputAbove42 = " Input can not be greater then 42 volts pk-pk.";
constexpr std::size_t kInputMessageWidth = 61;
constexpr std::string_view kOutputNegative = " The output signal must be a positive value.";
constexpr std::string_view kOutputZero = " The output signal can not be 0.";
constexpr std::string_view kOutputEqualsInput = " Use a voltage follower if you want a gain of 1.";
constexpr std::string_view kGainBelowOne =
    " Output must be greater than input; gain can not be below 1.";
constexpr std::size_t kOutputMessageWidth = 62;
constexpr std::string_view kLimitedBy = " Highest expected frequency limits output to";
constexpr std::string_view kSupplyNegative = " You must enter a positive value.";
constexpr std::size_t kSupplyNegativeWidth = 56;
constexpr std::string_view kSupplyBelowMinimum = " Supply voltage can not be less then";
constexpr std::string_view kSupplyBelowMinimumUnit = "volts.";

constexpr float kInputMaximum = 42.0f;
constexpr float kSupplyMaximum = 22.0f;

// What the two supplies do differently.
struct SupplyForm {
  bool inputHasUpperBound;
  std::size_t outputLabelWidth;  // 0: 65 blanks first, then the label as it stands
  int outputMessageRow;          // negative, zero, equal to input, below input
  int outputPromptRow;
  FormText outputNegativePrompt;
  FormText outputZeroPrompt;
  FormText outputEqualsInputPrompt;
  FormText gainBelowOnePrompt;
  std::string_view limitedByUnit;  // the limit message, on row 12
  FormText limitedByPrompt;        // on row 13
  float (*supplyMinimum)(float voutPkPk);
  std::size_t selectFromUnitWidth;
  std::string_view note;
  std::size_t belowMinimumUnitWidth;
  FormText supplyAbove22;
};

// +Vcc and -Vee each carry half the swing, with a volt to spare.
float DualSupplyMinimum(float voutPkPk) {
  return voutPkPk > 8 ? static_cast<float>(static_cast<double>(voutPkPk) / 2 + 1) : 5.0f;
}

// One rail carries the whole swing.
float SingleSupplyMinimum(float voutPkPk) {
  return voutPkPk > 4 ? static_cast<float>(static_cast<double>(voutPkPk) + 1) : 5.0f;
}

constexpr SupplyForm kDualForm{
    .inputHasUpperBound = true,
    .outputLabelWidth = 0,
    .outputMessageRow = 12,
    .outputPromptRow = 13,
    .outputNegativePrompt = {kTryAgian, 44},
    .outputZeroPrompt = {kTryAgain, 44},
    .outputEqualsInputPrompt = {kTryAgain, 44},
    .gainBelowOnePrompt = {kTryAgain, 44},
    .limitedByUnit = "volts pk-pk    ",
    .limitedByPrompt = {kTryAgian, 45},
    .supplyMinimum = DualSupplyMinimum,
    .selectFromUnitWidth = 46,
    .note = kDualNote,
    .belowMinimumUnitWidth = 0,
    .supplyAbove22 = {" Supply voltage should not more then 22 volts.", 55},
};

constexpr SupplyForm kSingleForm{
    .inputHasUpperBound = false,
    .outputLabelWidth = kFormWidth,
    .outputMessageRow = 13,
    .outputPromptRow = 14,
    .outputNegativePrompt = {kTryAgian},
    .outputZeroPrompt = {kTryAgain},
    .outputEqualsInputPrompt = {kTryAgian},
    .gainBelowOnePrompt = {kTryAgain},
    .limitedByUnit = "volts pk-pk  ",
    .limitedByPrompt = {kTryAgian, 47},
    .supplyMinimum = SingleSupplyMinimum,
    .selectFromUnitWidth = 24,
    .note = kSingleNote,
    .belowMinimumUnitWidth = 17,
    .supplyAbove22 = {" Supply voltage can not be more then 22 volts.", 55},
};

const std::string kBlankRow(kFormWidth, ' ');

bool AskInputSignal(Session& session, const SupplyForm& form) {
  Console& console = session.console;
  DesignState& state = session.state;
  const NumericField field{.row = 10,
                           .blankColumn = 59,
                           .blanks = 9,
                           .messageRow = 10,
                           .messageWidth = kInputMessageWidth,
                           .promptRow = 11,
                           .prompt = {kTryAgian}};
  const auto draw = [&] {
    PrintAt(console, 10, kFormColumn, {kInputLabel, kFormWidth});
    PrintAt(console, 11, kFormColumn, kBlankRow);
  };
  const auto accepts = [&] {
    if (state.vinPkPk < 0) {
      Reject(console, 10, {kInputNegative, kInputMessageWidth}, 11, {kTryAgian});
    } else if (state.vinPkPk == 0) {
      Reject(console, 10, {kInputZero, kInputMessageWidth}, 11, {kTryAgain});
    } else if (form.inputHasUpperBound && state.vinPkPk > kInputMaximum) {
      Reject(console, 10, {kInputAbove42, kInputMessageWidth}, 11, {kTryAgain});
    } else {
      return true;
    }
    return false;
  };
  return AskNumericField(session, field, draw, state.vinPkPk, accepts);
}

bool AskOutputSignal(Session& session, const SupplyForm& form) {
  Console& console = session.console;
  DesignState& state = session.state;
  const int messageRow = form.outputMessageRow, promptRow = form.outputPromptRow;
  const NumericField field{.row = 12,
                           .blankColumn = 59,
                           .blanks = 9,
                           .messageRow = messageRow,
                           .messageWidth = kOutputMessageWidth,
                           .promptRow = promptRow,
                           .prompt = form.outputNegativePrompt};
  const auto draw = [&] {
    if (form.outputLabelWidth == 0) PrintAt(console, 12, kFormColumn, kBlankRow);
    PrintAt(console, 12, kFormColumn, {kOutputLabel, form.outputLabelWidth});
    PrintAt(console, 13, kFormColumn, kBlankRow);
    PrintLineWithNumber(console, 13, kMaximumPossible, state.voutLimit, kMaximumPossibleUnit);
    PrintAt(console, 14, kFormColumn, kBlankRow);
  };
  const auto accepts = [&] {
    const FormText negative{kOutputNegative, kOutputMessageWidth};
    const FormText zero{kOutputZero, kOutputMessageWidth};
    const FormText equalsInput{kOutputEqualsInput, kOutputMessageWidth};
    const FormText belowInput{kGainBelowOne, kOutputMessageWidth};
    if (state.voutPkPk < 0) {
      Reject(console, messageRow, negative, promptRow, form.outputNegativePrompt);
    } else if (state.voutPkPk == 0) {
      Reject(console, messageRow, zero, promptRow, form.outputZeroPrompt);
    } else if (state.voutPkPk == state.vinPkPk) {
      Reject(console, messageRow, equalsInput, promptRow, form.outputEqualsInputPrompt);
    } else if (state.voutPkPk < state.vinPkPk) {
      // A non-inverting amplifier can not attenuate.
      Reject(console, messageRow, belowInput, promptRow, form.gainBelowOnePrompt);
    } else if (state.voutPkPk > state.voutLimit) {
      const auto limitedBy = [&] {
        PrintLineWithNumber(console, 12, kLimitedBy, state.voutLimit, form.limitedByUnit);
      };
      Reject(console, limitedBy, 13, form.limitedByPrompt);
    } else {
      return true;
    }
    return false;
  };
  return AskNumericField(session, field, draw, state.voutPkPk, accepts);
}

bool AskSupply(Session& session, const SupplyForm& form, float vccMin) {
  Console& console = session.console;
  DesignState& state = session.state;
  const NumericField field{.row = 15,
                           .blankColumn = 46,
                           .blanks = 5,
                           .messageRow = 15,
                           .messageWidth = kSupplyNegativeWidth,
                           .promptRow = 16,
                           .prompt = {kTryAgain}};
  const auto draw = [&] {
    PrintAt(console, 15, kFormColumn, {kSupplyLabel, kFormWidth});
    PrintAt(console, 16, kFormColumn, kBlankRow);
    PrintLineWithNumber(console, 16, kSelectFrom, vccMin,
                        Padded(kSelectFromUnit, form.selectFromUnitWidth));
    PrintAt(console, 17, kFormColumn, {form.note, kFormWidth});
    PrintAt(console, 18, kFormColumn, kBlankRow);
  };
  const auto accepts = [&] {
    if (state.vcc < 0) {
      Reject(console, 15, {kSupplyNegative, kSupplyNegativeWidth}, 16, {kTryAgain});
    } else if (state.vcc < vccMin) {
      const auto belowMinimum = [&] {
        PrintLineWithNumber(console, 15, kSupplyBelowMinimum, vccMin,
                            Padded(kSupplyBelowMinimumUnit, form.belowMinimumUnitWidth));
      };
      Reject(console, belowMinimum, 16, {kTryAgain});
    } else if (state.vcc > kSupplyMaximum) {
      Reject(console, 15, form.supplyAbove22, 16, {kTryAgain});
    } else {
      return true;
    }
    return false;
  };
  return AskNumericField(session, field, draw, state.vcc, accepts);
}

void EnterSignalAndSupply(Session& session, const SupplyForm& form) {
  if (!AskInputSignal(session, form)) return;
  if (!AskOutputSignal(session, form)) return;
  const float vccMin = form.supplyMinimum(session.state.voutPkPk);
  AskSupply(session, form, vccMin);
}

}  // namespace

void EnterSignalAndSupplyDual(Session& session) {
  EnterSignalAndSupply(session, kDualForm);
}

void EnterSignalAndSupplySingle(Session& session) {
  session.state.voutLimit = static_cast<float>(static_cast<double>(session.state.voutLimit) / 2);
  EnterSignalAndSupply(session, kSingleForm);
}

}  // namespace quillden
