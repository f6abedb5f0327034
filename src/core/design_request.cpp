#include "core/design_request.h"

#include "core/calculations.h"
#include "core/entry/output_swing_limit.h"
#include "core/snap.h"
#include "core/text/value_text.h"

namespace quillden {
namespace {

// The form's field for each entry that is checked.
constexpr EntryField CheckedField(RequestField field) {
  switch (field) {
    case RequestField::LowestFrequency:
      return EntryField::LowestFrequency;
    case RequestField::HighestFrequency:
      return EntryField::HighestFrequency;
    case RequestField::Input:
      return EntryField::InputSignal;
    case RequestField::Output:
      return EntryField::OutputSignal;
    case RequestField::Supply:
      return EntryField::Supply;
    case RequestField::Load:
    case RequestField::Tolerance:
      break;
  }
  return EntryField::Load;
}

constexpr float DesignState::*StoredField(RequestField field) {
  switch (field) {
    case RequestField::LowestFrequency:
      return &DesignState::fLow;
    case RequestField::HighestFrequency:
      return &DesignState::fHigh;
    case RequestField::Input:
      return &DesignState::vinPkPk;
    case RequestField::Output:
      return &DesignState::voutPkPk;
    case RequestField::Supply:
      return &DesignState::vcc;
    case RequestField::Load:
      break;
    case RequestField::Tolerance:
      return &DesignState::tolerancePct;
  }
  return &DesignState::loadOhms;
}

template <RequestField kField>
std::optional<Rejection> Check(const DesignState& state, SupplyMode mode) {
  if constexpr (kField == RequestField::LowestFrequency) return CheckLowestFrequency(state);
  if constexpr (kField == RequestField::HighestFrequency) return CheckHighestFrequency(state);
  if constexpr (kField == RequestField::Input) return CheckInputSignal(state, mode);
  if constexpr (kField == RequestField::Output) return CheckOutputSignal(state, mode);
  if constexpr (kField == RequestField::Supply) return CheckSupply(state, mode);
  if constexpr (kField == RequestField::Load) return CheckLoad(state);
  return std::nullopt;
}

// One entry read, stored and checked as the form does; false, with `refusal` set, where the form
// refuses it. Each field has its own step, made for it where it is compiled, rather than a pass
// of a loop that picks the field's check by a jump through a table.
template <RequestField kField>
bool EnterEntry(const RequestTexts& request, DesignState& state, EntryNotes& notes,
                TypedEntries* typed, std::string& error, std::optional<EntryRefusal>& refusal) {
  constexpr auto index = static_cast<std::size_t>(kField);
  const auto number =
      ReadEntryValue(request.entries[index], error, typed != nullptr ? &(*typed)[index] : nullptr);
  if (!number) {
    refusal = EntryRefusal{kField, error};
    return false;
  }
  if constexpr (kField == RequestField::Tolerance) {
    notes.toleranceTooLarge = !FitsSingle(*number);
    state.tolerancePct = ToleranceValue(*number);
  } else {
    // Refused before it is stored, as at the form.
    if (!FitsSingle(*number)) {
      refusal = EntryRefusal{kField, NumberTooLarge(CheckedField(kField), request.mode).Text()};
      return false;
    }
    state.*StoredField(kField) = static_cast<float>(number->value);
    if (const auto rejection = Check<kField>(state, request.mode)) {
      refusal = EntryRefusal{kField, rejection->Text()};
      return false;
    }
    if constexpr (kField == RequestField::LowestFrequency) {
      notes.lowestRaisedTo60 = RaiseLowestFrequency(state);
    }
    if constexpr (kField == RequestField::HighestFrequency) {
      LookUpOutputSwingLimit(state);
      BeginSignalAndSupply(state, request.mode);
    }
  }
  return true;
}

}  // namespace

std::optional<EntryRefusal> EnterRequest(const RequestTexts& request, DesignState& state,
                                         EntryNotes& notes, TypedEntries* typed) {
  // As a fresh state, keeping the memory of its texts: the batch enters a million requests.
  static const DesignState kFresh{};
  state = kFresh;
  notes = EntryNotes{};
  if (typed != nullptr) typed->fill(TypedDecimal{});
  std::string error;  // set only where an entry is refused
  std::optional<EntryRefusal> refusal;
  // The form's order; the first refusal ends it.
  using F = RequestField;
  (void)(EnterEntry<F::LowestFrequency>(request, state, notes, typed, error, refusal) &&
         EnterEntry<F::HighestFrequency>(request, state, notes, typed, error, refusal) &&
         EnterEntry<F::Input>(request, state, notes, typed, error, refusal) &&
         EnterEntry<F::Output>(request, state, notes, typed, error, refusal) &&
         EnterEntry<F::Supply>(request, state, notes, typed, error, refusal) &&
         EnterEntry<F::Load>(request, state, notes, typed, error, refusal) &&
         EnterEntry<F::Tolerance>(request, state, notes, typed, error, refusal));
  return refusal;
}

bool ComputeDesign(DesignResult& result, TableSet& tables, TableError& error) {
  DesignState& state = result.state;
  const SupplyMode mode = result.mode;
  if (mode == SupplyMode::Dual) {
    CalculateDualValues(state);
  } else {
    CalculateSingleValues(state);
  }
  result.resistorTable = &ResistorTableFor(state.tolerancePct);
  const LoadedTable* resistors = tables.Get(*result.resistorTable, error);
  if (resistors == nullptr) return false;
  const LoadedTable* capacitors = tables.Get(kCapacitors, error);
  if (capacitors == nullptr) return false;

  result.marks = OutsideTableMarks{};
  StandardValue foundResistors[3], foundCapacitors[3];
  const auto resistorPairs = ResistorPairs(mode), capacitorPairs = CapacitorPairs(mode);
  SnapFrom(resistors->index, resistorPairs, state, result.marks, foundResistors);
  SnapFrom(capacitors->index, capacitorPairs, state, result.marks, foundCapacitors);

  std::size_t n = 0;
  const auto add = [&](const SnapPair& pair, const LoadedTable& table, const StandardValue& found,
                       const char* name) {
    const auto record = static_cast<std::size_t>(found.record - 1);
    result.components[n++] = Component{name,
                                       state.*pair.ideal,
                                       found.value,
                                       &table.shown[record],
                                       &table.valueText[record],
                                       &table.shownBlock[record],
                                       &table.valueBlock[record],
                                       table.file,
                                       found.outsideTable};
  };
  for (std::size_t i = 0; i < resistorPairs.size(); ++i) {
    add(resistorPairs[i], *resistors, foundResistors[i], resistorPairs[i].name);
    // In the single-supply design R2 equals R1: the panel repeats R1's row, from r2Ideal's twin.
    if (mode == SupplyMode::Single && i == 0) {
      add(resistorPairs[0], *resistors, foundResistors[0], "R2");
      result.components[n - 1].ideal = state.r2Ideal;
    }
  }
  for (std::size_t i = 0; i < capacitorPairs.size(); ++i) {
    add(capacitorPairs[i], *capacitors, foundCapacitors[i], capacitorPairs[i].name);
  }
  result.componentCount = n;
  // Places R1, R2, R3, R4, C1, C2, C3 of the components in the order above.
  static constexpr std::size_t kDualPlaces[] = {0, 1, 2, 4, 5};
  static constexpr std::size_t kSinglePlaces[] = {0, 1, 2, 3, 4, 5, 6};
  const std::size_t* places = mode == SupplyMode::Dual ? kDualPlaces : kSinglePlaces;
  result.byPlace.fill(nullptr);
  for (std::size_t i = 0; i < n; ++i) result.byPlace[places[i]] = &result.components[i];
  return true;
}

}  // namespace quillden
