#include "cli/batch.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "cli/batch_json.h"
#include "cli/bom_directory.h"
#include "cli/design_output.h"
#include "cli/opamp_choice.h"
#include "cli/stream_io.h"
#include "console/output_file.h"
#include "core/bom.h"
#include "core/exit_status.h"
#include "core/text/utf8_text.h"

namespace quillden {
namespace {

constexpr std::size_t kMaxColumns = 64;

inline std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // Most fields have nothing to trim.
  if (!text.empty() && !blank(text.front()) && !blank(text.back()) && text.front() != '"') {
    return text;
  }
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

// One bit for each byte kByte (a comma, a quote) among the eight bytes of `word` (the first byte
// in the lowest bit).
template <unsigned char kByte>
inline unsigned ByteBits(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t x = word ^ (0x0101010101010101 * kByte);  // that byte becomes zero
  // The top bit of each byte that is zero, exactly (no carry crosses from byte to byte).
  const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
  // Gathers the eight top bits into one byte.
  return static_cast<unsigned>(((zero >> 7) * 0x0102040810204080) >> 56);
}

// How a line splits into fields.
enum class Split { kFields, kTooMany, kOpenQuote };

// A line holding a quote: a comma inside a quoted field ("10,000") is part of it, a doubled
// quote inside one stays as it stands.
Split SplitQuoted(std::string_view line, std::array<std::string_view, kMaxColumns>& fields,
                  std::size_t& count) {
  count = 0;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] != ',' || quoted) continue;
    if (count == kMaxColumns) return Split::kTooMany;
    fields[count++] = Trimmed(line.substr(start, i - start));
    start = i + 1;
  }
  if (quoted) return Split::kOpenQuote;
  if (count == kMaxColumns) return Split::kTooMany;
  fields[count++] = Trimmed(line.substr(start));
  return Split::kFields;
}

// Splits a CSV line at its commas, those inside quotes kept in their field. The line must be
// readable LineReader::kReadPast bytes past its end: it is searched 64 bytes at a time, a word
// at a time, the same steps for every line, for its commas and quotes, and then comma by comma,
// as many as a request line always has; a line with a quote is split again by SplitQuoted.
Split SplitFields(std::string_view line, std::array<std::string_view, kMaxColumns>& fields,
                  std::size_t& count) {
  static_assert(LineReader::kReadPast >= 64);
  count = 0;
  const char* const begin = line.data();
  const std::size_t size = line.size();
  std::size_t start = 0;
  for (std::size_t block = 0; block < size; block += 64) {
    std::uint64_t commas = 0, quotes = 0;
    for (std::size_t w = 0; w < 8; ++w) {
      std::uint64_t word;
      std::memcpy(&word, begin + block + 8 * w, sizeof word);
      commas |= std::uint64_t{ByteBits<','>(word)} << (8 * w);
      quotes |= std::uint64_t{ByteBits<'"'>(word)} << (8 * w);
    }
    // Only the line's own bytes.
    if (const std::size_t left = size - block; left < 64) {
      commas &= (std::uint64_t{1} << left) - 1;
      quotes &= (std::uint64_t{1} << left) - 1;
    }
    if (quotes != 0) return SplitQuoted(line, fields, count);
    for (; commas != 0; commas &= commas - 1) {
      const std::size_t comma = block + static_cast<std::size_t>(std::countr_zero(commas));
      if (count == kMaxColumns) return Split::kTooMany;
      fields[count++] = Trimmed(std::string_view(begin + start, comma - start));
      start = comma + 1;
    }
  }
  if (count == kMaxColumns) return Split::kTooMany;
  fields[count++] = Trimmed(std::string_view(begin + start, size - start));
  return Split::kFields;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Which column holds what.
struct Columns {
  std::size_t count = 0;
  std::size_t supply = kMaxColumns;
  std::array<std::size_t, kEntryFieldCount> entries;
  // A line's series for the resistors and the capacitors, where the header names them.
  std::size_t series = kMaxColumns, capSeries = kMaxColumns;
  std::size_t opAmp = kMaxColumns;  // the op-amp of the line, where the header has one
};

// The header: the request's field names, each once, in any order; tolerancePct may be left out.
bool ReadHeader(std::string_view line, Columns& columns, std::string& error) {
  std::array<std::string_view, kMaxColumns> names;
  switch (SplitFields(line, names, columns.count)) {
    case Split::kFields:
      break;
    case Split::kTooMany:
      error = "the header has more than " + std::to_string(kMaxColumns) + " columns";
      return false;
    case Split::kOpenQuote:
      error = "the header has a quote that is not closed";
      return false;
  }
  columns.entries.fill(kMaxColumns);
  for (std::size_t c = 0; c < columns.count; ++c) {
    std::size_t* slot = nullptr;
    if (names[c] == "supply") slot = &columns.supply;
    if (names[c] == "series") slot = &columns.series;
    if (names[c] == "capSeries") slot = &columns.capSeries;
    if (names[c] == "opamp") slot = &columns.opAmp;
    for (std::size_t f = 0; f < kEntryFieldCount; ++f) {
      if (names[c] == kEntryFields[f].column) slot = &columns.entries[f];
    }
    if (slot == nullptr) {
      error = "the header's column " + QuotedText(names[c]) +
              " is none of supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms,tolerancePct,"
              "series,capSeries,opamp";
      return false;
    }
    if (*slot != kMaxColumns) {
      error = "the header names " + QuotedText(names[c]) + " twice";
      return false;
    }
    *slot = c;
  }
  std::string missing;
  if (columns.supply == kMaxColumns) missing += " supply";
  for (std::size_t f = 0; f < kEntryFieldCount; ++f) {
    const EntryFieldRule& rule = kEntryFields[f];
    if (rule.field != EntryField::Tolerance && columns.entries[f] == kMaxColumns) {
      missing += std::string(" ") + rule.column;
    }
  }
  if (!missing.empty()) {
    error = "the header lacks" + missing;
    return false;
  }
  return true;
}

// A line's fields, kept from line to line.
using Fields = std::array<std::string_view, kMaxColumns>;

// One line's request, or why it is refused.
bool ReadRequest(std::string_view line, const Columns& columns, Fields& fields,
                 RequestTexts& request, std::string& error) {
  std::size_t count = 0;
  const Split split = SplitFields(line, fields, count);
  if (split == Split::kOpenQuote) {
    error = "the line has a quote that is not closed";
    return false;
  }
  if (split == Split::kTooMany || count != columns.count) {
    error = "the line has " + (split == Split::kFields ? std::to_string(count) : "too many") +
            " fields where the header has " + std::to_string(columns.count);
    return false;
  }
  const std::string_view supply = fields[columns.supply];
  if (const auto mode = SupplyNamed(supply)) {
    request.mode = *mode;
  } else {
    error = "supply: " + QuotedText(supply) + " is neither dual nor single";
    return false;
  }
  for (std::size_t f = 0; f < kEntryFieldCount; ++f) {
    request.entries[f] =
        columns.entries[f] == kMaxColumns ? std::string_view() : fields[columns.entries[f]];
  }
  return true;
}

// A line's series columns over the command's part rules: an empty field keeps the command's
// choice. False, with `error` set, for a series of none of its kind's or one a stock list
// replaces.
bool ReadSeries(const Columns& columns, const Fields& fields, PartRules& rules,
                std::string& error) {
  for (const bool capacitors : {false, true}) {
    const std::size_t column = capacitors ? columns.capSeries : columns.series;
    if (column == kMaxColumns || fields[column].empty()) continue;
    const char* name = capacitors ? "capSeries" : "series";
    const auto table = SeriesTable(fields[column], capacitors);
    if (!table) {
      error = std::string(name) + ": " + QuotedText(fields[column]) + " is none of ";
      for (const char c : SeriesChoices(capacitors)) {
        error += c == ' ' ? std::string_view(", ") : std::string_view(&c, 1);
      }
      return false;
    }
    if ((capacitors ? rules.capacitorStock : rules.resistorStock) != nullptr) {
      error = std::string(name) + ": the " + (capacitors ? "capacitors" : "resistors") +
              " come from --stock";
      return false;
    }
    (capacitors ? rules.capacitorSeries : rules.resistorSeries) = table;
  }
  return true;
}

// The op-amp each line designs for: --opamp's (or the NE531N) where its opamp field is empty or
// the header has none, else the one it names, chosen again only when the name changes.
class LineOpAmp {
 public:
  explicit LineOpAmp(const DesignOptions& options)
      : options_(options),
        chosen_(options.opAmpPart ? &*options.opAmpPart : nullptr),
        analysis_(&options.analysis) {}

  // False, with `error` set, for a name the library does not hold.
  bool Choose(std::string_view name, std::string& error) {
    if (name.empty()) {
      chosen_ = options_.opAmpPart ? &*options_.opAmpPart : nullptr;
      analysis_ = &options_.analysis;
      return true;
    }
    if (!part_ || name != name_) {
      part_ = ChooseOpAmp(library_, name, options_.analysis, error);
      if (!part_) {
        name_.clear();
        error = "opamp: " + error;
        return false;
      }
      name_ = name;
      own_ = options_.analysis;
      UseOpAmp(own_, *part_);
    }
    chosen_ = &*part_;
    analysis_ = &own_;
    return true;
  }

  std::vector<OpAmpPart>& Library() { return library_; }
  const OpAmpPart* Part() const { return chosen_; }
  const AnalysisOptions& Analysis() const { return *analysis_; }

 private:
  const DesignOptions& options_;
  std::vector<OpAmpPart> library_;
  std::optional<OpAmpPart> part_;
  std::string name_;
  AnalysisOptions own_;
  const OpAmpPart* chosen_ = nullptr;
  const AnalysisOptions* analysis_;
};

}  // namespace

int RunBatch(const DesignOptions& options, TableSet& tables, const DesignStreams& streams) {
  const auto say = [&](const std::string& message) {
    std::fprintf(streams.err, "quillden design: --batch: %s\n", message.c_str());
  };
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, &std::fclose);
  std::FILE* in = streams.in;
  const std::string& name = *options.batch;
  if (name != "-") {
    errno = 0;
    file.reset(std::fopen(name.c_str(), "rb"));
    if (!file) {
      say("can not read " + name + ": " + std::strerror(errno));
      return kExitUsage;
    }
    in = file.get();
  }
  if (options.bom) {
    if (const std::string fault = PrepareBomDirectory(*options.bom); !fault.empty()) {
      std::fprintf(streams.err, "quillden design: --bom: %s\n", fault.c_str());
      return kExitOutputFailed;
    }
  }
  const bool jsonl = options.format == OutputFormat::Jsonl;
  const bool verify = options.analysis.verify;
  OutputSink out(streams.out);
  LineReader reader(in, &out);

  std::string_view line;
  bool tooLong = false;
  long lineNumber = 0;
  Columns columns;
  bool haveHeader = false;
  bool anyRefused = false;
  DesignResult result;
  EntryNotes notes;
  RequestTexts request;
  Fields fields;
  VerificationResult verification;
  DesignCsvRows csvRows;
  DesignJsonLines jsonLines;
  bool lineSeries = false;  // the header names a series column
  PartRules lineRules;
  LineOpAmp opAmp(options);
  std::string error;
  while (reader.Next(line, tooLong)) {
    ++lineNumber;
    if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    // Blank lines are skipped wherever they stand, before the header too.
    if (!tooLong && IsBlank(line)) continue;
    if (!haveHeader) {
      if (tooLong || !ReadHeader(line, columns, error)) {
        say(name + ": " + (tooLong ? "the header line is too long" : error));
        return kExitUsage;
      }
      haveHeader = true;
      lineSeries = columns.series != kMaxColumns || columns.capSeries != kMaxColumns;
      if (columns.opAmp != kMaxColumns) {
        int status = kExitSuccess;
        opAmp.Library() = options.opAmpLibrary;
        if (opAmp.Library().empty() && !LoadOpAmpLibrary(tables.Directory(), options.opAmpFile,
                                                         opAmp.Library(), error, status)) {
          say(error);
          return status;
        }
      }
      if (!jsonl) AppendCsvHeader(out.Buffer(), true, verify);
      continue;
    }

    bool designed = false;
    if (tooLong) {
      error = "the line is longer than " + std::to_string(LineReader::kMaxLine) + " bytes";
    } else if (ReadRequest(line, columns, fields, request, error) &&
               opAmp.Choose(
                   columns.opAmp == kMaxColumns ? std::string_view() : fields[columns.opAmp],
                   error)) {
      request.opAmp = opAmp.Part();
      result.mode = request.mode;
      if (lineSeries) lineRules = opAmp.Analysis().parts;
      if (const auto refusal = EnterRequest(request, result.state, notes)) {
        error = std::string(RuleOf(refusal->field).column) + ": " + refusal->message;
      } else if (!lineSeries || ReadSeries(columns, fields, lineRules, error)) {
        TableError tableError;
        if (!ComputeDesign(result, tables, tableError,
                           lineSeries ? lineRules : opAmp.Analysis().parts)) {
          out.Flush();
          say(tableError.Text());
          return kExitNoDataDirectory;
        }
        designed = true;
      }
    }
    if (designed) {
      const VerificationResult* verified = nullptr;
      if (verify) {
        // A CSV row writes the warnings' codes only.
        verification = VerifyDesign(result, opAmp.Analysis(), options.analysis.monteCarloGiven,
                                    jsonl ? WarningTexts::kMessages : WarningTexts::kCodesOnly);
        verified = &verification;
      }
      if (jsonl) {
        jsonLines.Append(out.Buffer(), result, lineNumber, verified, notes);
      } else {
        csvRows.Append(out.Buffer(), result, lineNumber, verified, notes);
      }
      if (options.bom) {
        // One file per line designed, named by its number.
        const std::filesystem::path path = *options.bom / BomFileName(lineNumber);
        const std::string reason =
            WriteWholeFile(path, BillOfMaterialsCsv(result, opAmp.Analysis().verification));
        if (!reason.empty()) {
          out.Flush();
          std::fprintf(streams.err, "quillden design: --bom: can not write %s: %s\n", path.c_str(),
                       reason.c_str());
          return kExitOutputFailed;
        }
      }
    } else {
      anyRefused = true;
      if (jsonl) {
        AppendRefusedJson(out.Buffer(), lineNumber, error);
      } else {
        AppendRefusedCsv(out.Buffer(), lineNumber, error, verify);
      }
    }
    out.MaybeFlush();
    if (out.Failed()) break;
  }
  if (reader.Failed()) {
    out.Flush();
    say("can not read " + name + ": " + reader.Reason());
    return kExitUsage;
  }
  if (!haveHeader) {
    say(name + ": no header line (supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms,...)");
    return kExitUsage;
  }
  if (!out.Flush()) {
    say("can not write the records: " + out.Reason());
    return kExitOutputFailed;
  }
  return anyRefused ? kExitBatchRejected : kExitSuccess;
}

}  // namespace quillden
