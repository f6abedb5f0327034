#include "cli/batch_json.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "cli/design_output.h"
#include "cli/json_writer.h"
#include "cli/state_number_text.h"
#include "core/text/shortest_float.h"

namespace quillden {
namespace {

// A text no JSON escape touches: no quote, backslash or control character.
bool Plain(std::string_view text) {
  for (const char c : text) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

class Line {
 public:
  Line(char* start, StandardTextMemo* memo) : p_(start), memo_(memo) {}
  char* End() const { return p_; }

  void Put(std::string_view text) {
    std::memcpy(p_, text.data(), text.size());
    p_ += text.size();
  }
  // "key": with the comma before it where one is due.
  void Key(std::string_view key, bool comma = true) {
    if (comma) *p_++ = ',';
    *p_++ = '"';
    Put(key);
    *p_++ = '"';
    *p_++ = ':';
  }
  void Quoted(std::string_view text) {
    *p_++ = '"';
    Put(text);
    *p_++ = '"';
  }
  // A float as JsonWriter writes one: its shortest decimal, null where it is not finite.
  void Number(float value) {
    if (std::isfinite(value)) {
      p_ = ShortestText(p_, value);
    } else {
      Put("null");
    }
  }
  template <std::size_t i>
  void StateNumber(const DesignResult& result) {
    char* const start = p_;
    if (std::isfinite(result.state.*kStateNumbers[i].field)) {
      p_ = StateNumberText<i>(p_, result, memo_);
    } else {
      Put("null");
    }
    written_[i] = {start, p_};
  }
  // A state number's text as StateNumber wrote it.
  std::string_view Written(std::size_t i) const {
    return std::string_view(written_[i].first, written_[i].second - written_[i].first);
  }

 private:
  char* p_;
  StandardTextMemo* memo_;
  std::pair<const char*, const char*> written_[std::size(kStateNumbers)];  // each before use
};

// The place in kStateNumbers of a state field.
constexpr std::size_t StateNumberOf(float DesignState::*field) {
  for (std::size_t i = 0; i < std::size(kStateNumbers); ++i) {
    if (kStateNumbers[i].field == field) return i;
  }
  return std::size(kStateNumbers);
}

// By place, R1 to C3, the state number of the ideal value a listed part shows beside it.
constexpr std::size_t kIdealOfPlace[kComponentPlaces] = {
    StateNumberOf(&DesignState::r1Ideal), StateNumberOf(&DesignState::r2Ideal),
    StateNumberOf(&DesignState::r3Ideal), StateNumberOf(&DesignState::r4Ideal),
    StateNumberOf(&DesignState::c1Ideal), StateNumberOf(&DesignState::c2Ideal),
    StateNumberOf(&DesignState::c3Ideal)};

// The place in kStateNumbers of the state number an entry field stores.
constexpr std::size_t StateNumberOfEntry(std::size_t entry) {
  for (std::size_t i = 0; i < std::size(kStateNumbers); ++i) {
    if (kStateNumbers[i].field == kEntryFields[entry].stored) return i;
  }
  return std::size(kStateNumbers);
}

}  // namespace

void DesignJsonLines::Append(std::string& out, const DesignResult& result, long line,
                             const VerificationResult* verification, const EntryNotes& notes) {
  // A part's text that would need an escape (none does), and a stock list's parts, which carry
  // their own tolerances, are left to the reference.
  for (std::size_t i = 0; i < result.componentCount; ++i) {
    if (!Plain(memo_.Of(result.components[i]).shown) ||
        !result.components[i].table->tolerances.empty() ||
        (result.components[i].table->file == nullptr && !Plain(result.components[i].table->name))) {
      AppendDesignJson(out, result, line, verification, &notes);
      return;
    }
  }
  // The design's part is built in place and appended once: a batch writes a million of them.
  char row[4096];
  Line j(row, &memo_);
  j.Put("{\"schema\":1,\"line\":");
  char* const afterLine = std::to_chars(j.End(), j.End() + 24, line).ptr;
  j = Line(afterLine, &memo_);
  j.Key("supply");
  j.Quoted(result.Supply().name);
  j.Key("request");
  j.Put("{");
  [&]<std::size_t... f>(std::index_sequence<f...>) {
    ((j.Key(kEntryFields[f].column, f > 0), j.StateNumber<StateNumberOfEntry(f)>(result)), ...);
  }
  (std::make_index_sequence<kEntryFieldCount>{});
  j.Put("}");
  j.Key("state");
  j.Put("{");
  // The entries stand in the request already, as the same floats.
  [&]<std::size_t... i>(std::index_sequence<i...>) {
    ((j.Key(kStateNumbers[i].name, i > 0),
      EntryOfStateNumber(i) >= 0 ? j.Put(j.Written(i)) : j.StateNumber<i>(result)),
     ...);
  }
  (std::make_index_sequence<std::size(kStateNumbers)>{});
  j.Put("}");
  j.Key("components");
  j.Put("[");
  for (std::size_t i = 0; i < result.componentCount; ++i) {
    const Component& c = result.components[i];
    j.Put(i == 0 ? "{\"name\":\"" : ",{\"name\":\"");
    j.Put(c.name);
    j.Put("\",\"ideal\":");
    // The ideal value is a field of the state, already written there.
    const std::size_t ideal = kIdealOfPlace[static_cast<std::size_t>(c.place)];
    if (std::bit_cast<std::uint32_t>(result.state.*kStateNumbers[ideal].field) ==
        std::bit_cast<std::uint32_t>(c.ideal)) {
      j.Put(j.Written(ideal));
    } else {
      j.Number(c.ideal);
    }
    j.Put(",\"standard\":");
    const StandardTexts& texts = memo_.Of(c);
    j.Put(texts.value);
    j.Put(",\"shown\":");
    j.Quoted(texts.shown);
    j.Put(",\"table\":");
    j.Quoted(memo_.TableText(*c.table, c.tolerancePct));
    j.Put(c.outside ? ",\"outside\":true}" : ",\"outside\":false}");
  }
  j.Put("]");
  out.append(row, j.End());
  if (verification != nullptr) {
    // The verification's object as its own writer writes it, after a comma.
    out += ',';
    JsonWriter json(out);
    WriteVerificationJson(json, *verification);
  }
  out += ",\"notes\":[";
  EntryNote told[kMostEntryNotes];
  for (int i = 0, count = NotesOf(notes, told); i < count; ++i) {
    if (i > 0) out += ',';
    out += '"';
    out += RuleOf(told[i].field).column;
    out += ": ";
    out += told[i].text;  // no note needs an escape
    out += '"';
  }
  out += "]}\n";
}

}  // namespace quillden
