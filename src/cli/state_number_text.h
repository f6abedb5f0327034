// The numbers of a design's state as its rows write them (the CSV row and the batch's JSON
// line): each the shortest decimal of its float, copied where it is already written out (a
// standard value's text, kept in the batch writer's memo) and written only where it is not.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "cli/design_output.h"
#include "cli/standard_text_memo.h"
#include "core/text/shortest_float.h"

namespace quillden {

// For each state number, the entry field that stores it (its place in kEntryFields), or -1.
constexpr int EntryOfStateNumber(std::size_t i) {
  for (std::size_t r = 0; r < kEntryFields.size(); ++r) {
    if (kEntryFields[r].stored == kStateNumbers[i].field) return static_cast<int>(r);
  }
  return -1;
}

// Writes state number i (kStateNumbers[i]) of `result` at `p` as ShortestText writes its float
// ("inf" for an infinite one) and returns the end; up to kShortestTextMax bytes may be written.
// A standard value's text comes from `memo` where one is given.
// Each number has code of its own: what it is (a standard value, an entry or a number of the
// calculation) is known when the code is compiled.
template <std::size_t i>
inline char* StateNumberText(char* p, const DesignResult& result, StandardTextMemo* memo) {
  constexpr StateNumber n = kStateNumbers[i];
  const float value = result.state.*n.field;
  if constexpr (n.place >= 0) {
    const Component* c = result.byPlace[static_cast<std::size_t>(n.place)];
    if (memo != nullptr && c != nullptr &&
        std::bit_cast<std::uint32_t>(c->Standard()) == std::bit_cast<std::uint32_t>(value)) {
      const std::string& text = memo->Of(*c).value;
      std::memcpy(p, text.data(), text.size());
      return p + text.size();
    }
  }
  if constexpr (n.field == &DesignState::voutLimit || EntryOfStateNumber(i) >= 0) {
    return ShortestText(p, value);  // often a whole number, which has its shortcut
  } else {
    return ShortestFloatText(p, value);  // seldom one
  }
}

}  // namespace quillden
