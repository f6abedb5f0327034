// The signal and supply fields for both supplies. The two forms share their shape; what differs
// between them on the screen stands in one table per supply, and the checks in entry_checks.
#include "screens/signal_supply.h"

#include "screens/entry_field.h"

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

// What the two supplies draw differently.
struct SupplyForm {
  SupplyMode mode;
  std::size_t outputLabelWidth;  // 0: 65 blanks first, then the label as it stands
  int outputMessageRow;          // every output message but the limit, which is on row 12
  std::size_t selectFromUnitWidth;
  std::string_view note;
};

constexpr SupplyForm kDualForm{
    .mode = SupplyMode::Dual,
    .outputLabelWidth = 0,
    .outputMessageRow = 12,
    .selectFromUnitWidth = 46,
    .note = kDualNote,
};

constexpr SupplyForm kSingleForm{
    .mode = SupplyMode::Single,
    .outputLabelWidth = kFormWidth,
    .outputMessageRow = 13,
    .selectFromUnitWidth = 24,
    .note = kSingleNote,
};

const std::string kBlankRow(kFormWidth, ' ');

bool AskInputSignal(Session& session) {
  Console& console = session.console;

  const NumericField field{.id = EntryField::InputSignal,
                           .row = 10,
                           .blankColumn = 59,
                           .blanks = 9,
                           .messageRow = 10,
                           .promptRow = 11};
  const auto draw = [&] {
    PrintAt(console, 10, kFormColumn, {kInputLabel, kFormWidth});
    PrintAt(console, 11, kFormColumn, kBlankRow);
  };
  EntryNotes notes;
  return AskNumericField(session, field, draw, notes);
}

bool AskOutputSignal(Session& session, const SupplyForm& form) {
  Console& console = session.console;
  DesignState& state = session.state;
  const NumericField field{.id = EntryField::OutputSignal,
                           .row = 12,
                           .blankColumn = 59,
                           .blanks = 9,
                           .messageRow = form.outputMessageRow,
                           .promptRow = form.outputMessageRow + 1};
  const auto draw = [&] {
    if (form.outputLabelWidth == 0) PrintAt(console, 12, kFormColumn, kBlankRow);
    PrintAt(console, 12, kFormColumn, {kOutputLabel, form.outputLabelWidth});
    PrintAt(console, 13, kFormColumn, kBlankRow);
    PrintLineWithNumber(console, 13, kMaximumPossible, state.voutLimit, kMaximumPossibleUnit);
    PrintAt(console, 14, kFormColumn, kBlankRow);
  };
  EntryNotes notes;
  return AskNumericField(session, field, draw, notes);
}

bool AskSupply(Session& session, const SupplyForm& form) {
  Console& console = session.console;
  DesignState& state = session.state;
  const NumericField field{.id = EntryField::Supply,
                           .row = 15,
                           .blankColumn = 46,
                           .blanks = 5,
                           .messageRow = 15,
                           .promptRow = 16};
  // Computed once, from the accepted output.
  const float vccMin = SupplyMinimum(state, form.mode);
  const auto draw = [&] {
    PrintAt(console, 15, kFormColumn, {kSupplyLabel, kFormWidth});
    PrintAt(console, 16, kFormColumn, kBlankRow);
    PrintLineWithNumber(console, 16, kSelectFrom, vccMin,
                        Padded(kSelectFromUnit, form.selectFromUnitWidth));
    PrintAt(console, 17, kFormColumn, {form.note, kFormWidth});
    PrintAt(console, 18, kFormColumn, kBlankRow);
  };
  EntryNotes notes;
  return AskNumericField(session, field, draw, notes);
}

// The three fields of kEntryFields from the input signal to the supply, in its order.
void EnterSignalAndSupply(Session& session, const SupplyForm& form) {
  const std::size_t first = static_cast<std::size_t>(EntryField::InputSignal);
  const std::size_t last = static_cast<std::size_t>(EntryField::Supply);
  for (std::size_t i = first; i <= last; ++i) {
    bool accepted = true;
    switch (kEntryFields[i].field) {
      case EntryField::InputSignal:
        accepted = AskInputSignal(session);
        break;
      case EntryField::OutputSignal:
        accepted = AskOutputSignal(session, form);
        break;
      case EntryField::Supply:
        accepted = AskSupply(session, form);
        break;
      case EntryField::LowestFrequency:
      case EntryField::HighestFrequency:
      case EntryField::Load:
      case EntryField::Tolerance:
        break;  // asked by the form itself
    }
    if (!accepted) return;
  }
}

}  // namespace

void EnterSignalAndSupplyDual(Session& session) {
  EnterSignalAndSupply(session, kDualForm);
}

void EnterSignalAndSupplySingle(Session& session) {
  EnterSignalAndSupply(session, kSingleForm);
}

}  // namespace quillden
