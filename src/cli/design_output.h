// The design command's outputs: the text table a person reads, one JSON object, CSV rows. Each
// appends to a string; the caller writes it out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/design_verification.h"
#include "cli/json_writer.h"
#include "cli/standard_text_memo.h"
#include "core/design_request.h"

namespace quillden {

// Every number of the design state, in the order the state declares them, with its unit: the
// JSON "state" object and the CSV columns (name_unit).
struct StateNumber {
  const char* name;
  float DesignState::*field;
  const char* unit;  // "" for the gain
  int place;         // a standard value's component, R1 0 to C3 6; -1 for the others
};
inline constexpr StateNumber kStateNumbers[25] = {
    {"voutPkPk", &DesignState::voutPkPk, "V", -1},
    {"vinPkPk", &DesignState::vinPkPk, "V", -1},
    {"fLow", &DesignState::fLow, "Hz", -1},
    {"loadOhms", &DesignState::loadOhms, "ohm", -1},
    {"tolerancePct", &DesignState::tolerancePct, "pct", -1},
    {"vcc", &DesignState::vcc, "V", -1},
    {"fHigh", &DesignState::fHigh, "Hz", -1},
    {"voutLimit", &DesignState::voutLimit, "V", -1},
    {"gain", &DesignState::gain, "", -1},
    {"r3Ideal", &DesignState::r3Ideal, "ohm", -1},
    {"rTotalDual", &DesignState::rTotalDual, "ohm", -1},
    {"r2Ideal", &DesignState::r2Ideal, "ohm", -1},
    {"r1Ideal", &DesignState::r1Ideal, "ohm", -1},
    {"c1Ideal", &DesignState::c1Ideal, "F", -1},
    {"c2Ideal", &DesignState::c2Ideal, "F", -1},
    {"r4Ideal", &DesignState::r4Ideal, "ohm", -1},
    {"rTotalSingle", &DesignState::rTotalSingle, "ohm", -1},
    {"c3Ideal", &DesignState::c3Ideal, "F", -1},
    {"r1Std", &DesignState::r1Std, "ohm", 0},
    {"r2Std", &DesignState::r2Std, "ohm", 1},
    {"r3Std", &DesignState::r3Std, "ohm", 2},
    {"r4Std", &DesignState::r4Std, "ohm", 3},
    {"c1Std", &DesignState::c1Std, "F", 4},
    {"c2Std", &DesignState::c2Std, "F", 5},
    {"c3Std", &DesignState::c3Std, "F", 6},
};

// Components, their ideal values (the shortest decimal, with the prefix that fits) and standard
// values with the panel's texts, then gain, signals, supply. In ASCII, the ohm sign is "ohm"
// and micro "u" (AsciiText), the columns aligned as they stand.
void AppendDesignText(std::string& out, const DesignResult& result,
                      TextCharset charset = TextCharset::Utf8);

// The keys of one design object, written into an object the caller has begun: "schema", "line"
// (a batch's input line, when given), "supply", "request", "state", "components". Outputs that
// say more add their keys after these.
void WriteDesignJson(JsonWriter& json, const DesignResult& result,
                     std::optional<long> line = std::nullopt);
// One object, WriteDesignJson's keys (then the verification, where given, and a batch's
// "notes", where given: what the single design tells on stderr, each after its column), and a
// line end.
void AppendDesignJson(std::string& out, const DesignResult& result,
                      std::optional<long> line = std::nullopt,
                      const VerificationResult* verification = nullptr,
                      const EntryNotes* notes = nullptr);
// A batch line that was refused: schema, line, error (any byte of it that is not UTF-8 written
// as \xHH, as in the CSV row).
void AppendRefusedJson(std::string& out, long line, std::string_view error);

// CSV: one header and one row per design. A batch adds "line" first and "notes" and "error"
// last (the notes, each after its column, joined by "; "); the verification's columns, where
// they are written, stand before "notes". A batch row (`line` given) writes `notes`, none where
// it is null.
void AppendCsvHeader(std::string& out, bool batch, bool verification = false);
void AppendDesignCsv(std::string& out, const DesignResult& result,
                     std::optional<long> line = std::nullopt,
                     const VerificationResult* verification = nullptr,
                     const EntryNotes* notes = nullptr);
// A batch's rows: AppendDesignCsv's bytes, each standard value's texts made once for the whole
// batch (a million rows show the same few hundred values, and the panel's format costs a
// formatted print apiece).
class DesignCsvRows {
 public:
  void Append(std::string& out, const DesignResult& result, long line,
              const VerificationResult* verification, const EntryNotes& notes);

 private:
  StandardTextMemo memo_;
};
void AppendRefusedCsv(std::string& out, long line, std::string_view error,
                      bool verification = false);

}  // namespace quillden
