// One design request from start to finish without a screen: the entries stored and checked as
// the form stores and checks them, in the form's order, then the calculation and the lookup.
// Shared by the single design and the batch.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/design_state.h"
#include "core/entry/entry_checks.h"
#include "core/supply.h"
#include "core/tables/table_set.h"
#include "core/text/value_text.h"

namespace quillden {

// The entries of a request, in the order the form asks them.
enum class RequestField {
  LowestFrequency,
  HighestFrequency,
  Input,
  Output,
  Supply,
  Load,
  Tolerance
};
inline constexpr std::size_t kRequestFieldCount = 7;

// The entries as given: the text of each, as it would be typed. A tolerance left out is an empty
// entry, stored as 0.
struct RequestTexts {
  SupplyMode mode = SupplyMode::Dual;
  std::array<std::string_view, kRequestFieldCount> entries;
};

// What the form would have answered to an entry.
struct EntryRefusal {
  RequestField field;
  std::string message;  // the form's message without its padding, or why the text is no value
};

// What the form does without a word, which the command tells.
struct EntryNotes {
  bool lowestRaisedTo60 = false;
  bool toleranceTooLarge = false;  // stored 0
};

// The entries' plain decimals as read, by RequestField (see ReadEntryValue).
using TypedEntries = std::array<TypedDecimal, kRequestFieldCount>;

// Resets `state` and stores every entry, checking each as the form does; the first refusal ends
// it. On success every requirement and voutLimit are set, as after a complete form. `typed`,
// where given, receives the decimals of the entries read.
std::optional<EntryRefusal> EnterRequest(const RequestTexts& request, DesignState& state,
                                         EntryNotes& notes, TypedEntries* typed = nullptr);

// One component of the result, as the panel lists it.
struct Component {
  const char* name;  // "R1" ...
  float ideal;
  float standard;
  const std::string* shown;         // the panel's text for the standard value
  const std::string* standardText;  // its shortest decimal
  const ShortText* shownBlock;      // the two in blocks, for the CSV
  const ShortText* standardBlock;
  const TableFile* table;
  bool outside;
};

struct DesignResult {
  SupplyMode mode = SupplyMode::Dual;
  DesignState state;  // as the calculation and the lookup leave it, before any panel
  OutsideTableMarks marks;
  const TableFile* resistorTable = nullptr;
  std::array<Component, 7> components{};
  std::size_t componentCount = 0;
  // By place in R1, R2, R3, R4, C1, C2, C3: the component, or nullptr where the supply has none.
  std::array<const Component*, 7> byPlace{};
  // The entries as typed, where the caller keeps them: a CSV row writes a stored entry from its
  // decimal where that is its float's shortest text.
  TypedEntries typed{};
};

// The calculation of the supply and the lookup of every standard value, from a state that
// EnterRequest filled. False, with `error` set, when a table can not be read.
bool ComputeDesign(DesignResult& result, TableSet& tables, TableError& error);

}  // namespace quillden
