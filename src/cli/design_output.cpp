#include "cli/design_output.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "cli/state_number_text.h"
#include "core/text/ascii_text.h"
#include "core/text/cp437.h"
#include "core/text/number_format.h"
#include "core/text/shortest_float.h"
#include "core/text/unit_text.h"
#include "core/text/utf8_text.h"

namespace quillden {
namespace {

// The CSV's component columns, whichever supply: R1 to R4, C1 to C3.
constexpr const char* kComponentColumns[] = {"r1", "r2", "r3", "r4", "c1", "c2", "c3"};

// Pads UTF-8 `text` with blanks to `width` characters, and with one where it fills the width or
// runs past it (a value of 30 digits), so that it never runs into the next column.
void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  out += text;
  out.append(characters < width ? width - characters : 1, ' ');
}

// A CSV field, quoted where it holds a comma, quote or line end.
void AppendCsvText(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void AppendDesignText(std::string& out, const DesignResult& result, TextCharset charset) {
  const DesignState& s = result.state;
  const SupplyDescriptor& supply = result.Supply();
  // Each cell in the report's characters before it is padded, so the columns stay aligned.
  const auto cell = [charset](const std::string& text) {
    switch (charset) {
      case TextCharset::Utf8:
        return text;
      case TextCharset::Ascii:
        return AsciiText(text);
    }
    return text;
  };
  out += std::string(supply.title) + "-supply capacitor-coupled noninverting amplifier, " +
         result.rules.opAmp.name + "\n\n";
  AppendPadded(out, "", 8);
  AppendPadded(out, "Ideal", 20);
  AppendPadded(out, "Standard", 14);
  out += "Table\n";
  bool anyOutside = false;
  for (std::size_t i = 0; i < result.componentCount; ++i) {
    const Component& c = result.components[i];
    AppendPadded(out, c.name, 8);
    AppendPadded(out, cell(ShortestEngineeringText(c.ideal, c.IsResistor() ? "Ω" : "F")), 20);
    AppendPadded(out, cell(c.Shown() + (c.outside ? "*" : "")), 14);
    out += c.TableText();
    out += '\n';
    anyOutside = anyOutside || c.outside;
  }
  if (anyOutside) out += "* outside the standard-value table\n";
  out += "\n";
  AppendPadded(out, "Gain", 8);
  out += FormatNumberBare(s.gain) + "\n";
  AppendPadded(out, "Vout", 8);
  out += FormatNumberBare(s.voutPkPk) + " Vpk-pk\n";
  AppendPadded(out, "Vin", 8);
  out += FormatNumberBare(s.vinPkPk) + " Vpk-pk\n";
  AppendPadded(out, supply.supplyLabel, 8);
  out += std::string(supply.supplyPrefix) + FormatNumberBare(s.vcc) + " Volts\n";
}

void WriteDesignJson(JsonWriter& json, const DesignResult& result, std::optional<long> line) {
  const DesignState& s = result.state;
  json.Field("schema", 1);
  if (line) json.Field("line", *line);
  json.Field("supply", result.Supply().name);
  json.Key("request").BeginObject();
  for (const EntryFieldRule& n : kEntryFields) json.Field(n.column, s.*n.stored);
  json.EndObject();
  json.Key("state").BeginObject();
  for (const StateNumber& n : kStateNumbers) json.Field(n.name, s.*n.field);
  json.EndObject();
  json.Key("components").BeginArray();
  for (std::size_t i = 0; i < result.componentCount; ++i) {
    const Component& c = result.components[i];
    json.BeginObject()
        .Field("name", c.name)
        .Field("ideal", c.ideal)
        .Field("standard", c.Standard())
        .Field("shown", c.Shown())
        .Field("table", c.TableText());
    // A stock list's part carries the tolerance every figure takes it at.
    if (!c.table->tolerances.empty()) json.Field("tolerancePct", c.tolerancePct);
    json.Field("outside", c.outside).EndObject();
  }
  json.EndArray();
}

void AppendDesignJson(std::string& out, const DesignResult& result, std::optional<long> line,
                      const VerificationResult* verification, const EntryNotes* notes) {
  JsonWriter json(out);
  json.BeginObject();
  WriteDesignJson(json, result, line);
  if (verification != nullptr) WriteVerificationJson(json, *verification);
  if (notes != nullptr) {
    json.Key("notes").BeginArray();
    EntryNote told[kMostEntryNotes];
    for (int i = 0, count = NotesOf(*notes, told); i < count; ++i) {
      json.String(std::string(RuleOf(told[i].field).column) + ": " + told[i].text);
    }
    json.EndArray();
  }
  json.EndObject();
  out += '\n';
}

void AppendRefusedJson(std::string& out, long line, std::string_view error) {
  JsonWriter json(out);
  // The message may quote the line's bytes, which need not be UTF-8.
  json.BeginObject()
      .Field("schema", 1)
      .Field("line", line)
      .Field("error", WellFormedUtf8(error))
      .EndObject();
  out += '\n';
}

void AppendCsvHeader(std::string& out, bool batch, bool verification) {
  if (batch) out += "line,";
  out += "supply";
  for (const StateNumber& n : kStateNumbers) {
    out += ',';
    out += n.name;
    if (*n.unit != '\0') out += std::string("_") + n.unit;
  }
  out += ",resistorTable,capacitorTable";
  for (const char* c : kComponentColumns) out += std::string(",") + c + "Shown";
  for (const char* c : kComponentColumns) out += std::string(",") + c + "Outside";
  if (verification) AppendVerificationCsvHeader(out);
  if (batch) out += ",notes,error";
  out += '\n';
}

namespace {

// The notes' texts, each after its column, joined by "; ".
std::string NotesText(const EntryNotes& notes) {
  std::string text;
  EntryNote told[kMostEntryNotes];
  for (int i = 0, count = NotesOf(notes, told); i < count; ++i) {
    if (i > 0) text += "; ";
    text += RuleOf(told[i].field).column;
    text += ": ";
    text += told[i].text;
  }
  return text;
}

// A batch row's notes column, with the comma before it. There are three texts a column can
// hold: each made once, as CSV writes it.
void AppendNotesCsv(std::string& out, const EntryNotes* notes) {
  out += ',';
  if (notes == nullptr) return;
  static const std::array<std::string, 4> kTexts = [] {
    std::array<std::string, 4> texts;
    for (std::size_t i = 1; i < texts.size(); ++i) {
      AppendCsvText(texts[i], NotesText(EntryNotes{(i & 1) != 0, (i & 2) != 0}));
    }
    return texts;
  }();
  out += kTexts[(notes->lowestRaisedTo60 ? 1 : 0) + (notes->toleranceTooLarge ? 2 : 0)];
}

// A CSV field, quoted where it holds a comma, a quote or a line end. A stock file's name (at most
// 255 bytes) is the longest text it is given, so a row's buffer holds it.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + '"';
}

// A design's row, the standard values' texts from `standardTexts` where one is given.
void AppendCsvRow(std::string& out, const DesignResult& result, std::optional<long> line,
                  const VerificationResult* verification, const EntryNotes* notes,
                  StandardTextMemo* standardTexts) {
  // The row is built in place and appended once: a batch writes a million of them.
  char row[4096];
  char* p = row;
  const auto put = [&p](std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    p += text.size();
  };
  if (line) {
    p = std::to_chars(p, p + 24, *line).ptr;
    *p++ = ',';
  }
  put(result.Supply().name);
  [&]<std::size_t... i>(std::index_sequence<i...>) {
    ((*p++ = ',', p = StateNumberText<i>(p, result, standardTexts)), ...);
  }
  (std::make_index_sequence<std::size(kStateNumbers)>{});
  for (const auto& [table, tolerancePct] :
       {std::pair{result.resistorTable, result.resistorTolerancePct},
        std::pair{result.capacitorTable, result.capacitorTolerancePct}}) {
    *p++ = ',';
    // A stock file's name may need quoting; the others are plain.
    if (table->file == nullptr) {
      put(CsvField(table->name));
    } else if (standardTexts != nullptr) {
      put(standardTexts->TableText(*table, tolerancePct));
    } else {
      put(TableName(*table, tolerancePct));
    }
  }
  for (const Component* c : result.byPlace) {
    *p++ = ',';
    // The panel's texts hold no comma or quote.
    if (c == nullptr) continue;
    std::string made;
    const std::string& shown =
        standardTexts != nullptr ? standardTexts->Of(*c).shown : (made = c->Shown());
    std::memcpy(p, shown.data(), shown.size());
    p += shown.size();
  }
  for (const Component* c : result.byPlace) {
    *p++ = ',';
    if (c != nullptr) {
      // One store of eight bytes (both texts have that many, their ends included), no call.
      std::memcpy(p, c->outside ? "true\0\0\0" : "false\0\0", 8);
      p += c->outside ? 4 : 5;
    }
  }
  const bool noted = notes != nullptr && (notes->lowestRaisedTo60 || notes->toleranceTooLarge);
  if (verification != nullptr || noted) {
    // The verification's columns stand between the design's and the notes.
    out.append(row, p);
    if (verification != nullptr) AppendVerificationCsv(out, *verification);
    if (line) {
      AppendNotesCsv(out, notes);
      out += ',';
    }
    out += '\n';
    return;
  }
  // No notes and no error.
  if (line) *p++ = ',', *p++ = ',';
  *p++ = '\n';
  out.append(row, p);
}

}  // namespace

void AppendDesignCsv(std::string& out, const DesignResult& result, std::optional<long> line,
                     const VerificationResult* verification, const EntryNotes* notes) {
  AppendCsvRow(out, result, line, verification, notes, nullptr);
}

void DesignCsvRows::Append(std::string& out, const DesignResult& result, long line,
                           const VerificationResult* verification, const EntryNotes& notes) {
  AppendCsvRow(out, result, line, verification, &notes, &memo_);
}

void AppendRefusedCsv(std::string& out, long line, std::string_view error, bool verification) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, line).ptr);
  // Every design column empty: as many as a single design's header names.
  static const std::size_t kDesignColumns = [] {
    std::string header;
    AppendCsvHeader(header, false);
    return static_cast<std::size_t>(std::count(header.begin(), header.end(), ',')) + 1;
  }();
  out.append(kDesignColumns, ',');
  if (verification) AppendVerificationCsvEmpty(out);
  out += ",,";                                // no notes
  AppendCsvText(out, WellFormedUtf8(error));  // as the JSON line quotes it
  out += '\n';
}

}  // namespace quillden
