#include "core/analysis/opamp_part.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/analysis/model_ranges.h"
#include "core/text/shortest_float.h"
#include "core/text/utf8_text.h"

namespace quillden {
namespace {

constexpr std::size_t kColumnCount = 14;

// One line's fields; a quoted field keeps its commas. False for an unclosed quote or text after a
// closing quote.
bool SplitFields(std::string_view line, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  std::size_t i = 0;
  for (;;) {
    field.clear();
    if (i < line.size() && line[i] == '"') {
      ++i;
      for (;;) {
        if (i >= line.size()) return false;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"', i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      if (i < line.size() && line[i] != ',') return false;
    } else {
      while (i < line.size() && line[i] != ',') field += line[i++];
    }
    fields.push_back(field);
    if (i >= line.size()) return true;
    ++i;  // the comma
  }
}

// A plain decimal: digits with at most one point, then optionally an exponent. Hexadecimal,
// infinities and names of numbers are refused, as is anything after the number.
std::optional<double> PlainNumber(const std::string& text) {
  if (text.empty() || text.size() > 40) return std::nullopt;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' &&
        c != 'e' && c != 'E') {
      return std::nullopt;
    }
  }
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool SameName(std::string_view a, std::string_view b) {
  return Lower(a) == Lower(b);
}

// A field for the library file, quoted where it must be.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

enum class Sense { Positive, NotNegative, AnySign };

struct Column {
  const char* name;
  double OpAmpPart::*part;
  double OpAmpModel::*model;
  Sense sense;
  const FigureRange* range = nullptr;  // the model's figures: what the analysis can use
};

// The figures' columns, from a0 to inputHeadroomV, each stored in the part or its model.
constexpr std::array<Column, 12> kFigures{{
    {"a0", nullptr, &OpAmpModel::a0, Sense::Positive, &kOpenLoopGainRange},
    {"gbwHz", nullptr, &OpAmpModel::gbwHz, Sense::Positive, &kGainBandwidthRangeHz},
    {"slewVPerUs", nullptr, &OpAmpModel::slewVPerUs, Sense::Positive, &kSlewRateRangeVPerUs},
    {"enVPerRtHz", nullptr, &OpAmpModel::enVPerRtHz, Sense::NotNegative,
     &kVoltageNoiseRangeVPerRtHz},
    {"inAPerRtHz", nullptr, &OpAmpModel::inAPerRtHz, Sense::NotNegative,
     &kCurrentNoiseRangeAPerRtHz},
    {"vosV", nullptr, &OpAmpModel::vosV, Sense::AnySign, &kOffsetVoltageRangeV},
    {"ibA", nullptr, &OpAmpModel::ibA, Sense::NotNegative, &kBiasCurrentRangeA},
    {"iosA", nullptr, &OpAmpModel::iosA, Sense::AnySign, &kOffsetCurrentRangeA},
    {"supplyMinV", &OpAmpPart::supplyMinV, nullptr, Sense::Positive},
    {"supplyMaxV", &OpAmpPart::supplyMaxV, nullptr, Sense::Positive},
    {"outputHeadroomV", &OpAmpPart::outputHeadroomV, nullptr, Sense::NotNegative},
    // Negative where the common mode may go beyond the rails.
    {"inputHeadroomV", &OpAmpPart::inputHeadroomV, nullptr, Sense::AnySign},
}};

double& FigureOf(OpAmpPart& part, const Column& column) {
  return column.part != nullptr ? part.*column.part : part.model.*column.model;
}

double FigureOf(const OpAmpPart& part, const Column& column) {
  return column.part != nullptr ? part.*column.part : part.model.*column.model;
}

// The row's fields as a part; an empty string, or why the row is refused.
std::string ReadRow(const std::vector<std::string>& fields, bool formRows, OpAmpPart& part) {
  if (fields.size() != kColumnCount) {
    return std::to_string(fields.size()) + " fields where there are " +
           std::to_string(kColumnCount) + " columns";
  }
  part = OpAmpPart{};
  part.model.name = fields[0];
  if (part.model.name.empty()) return "the name is empty";
  for (std::size_t i = 0; i < kFigures.size(); ++i) {
    const Column& column = kFigures[i];
    const std::string& text = fields[i + 1];
    const auto number = PlainNumber(text);
    const bool fits = number && (column.sense == Sense::AnySign ||
                                 (column.sense == Sense::Positive ? *number > 0 : *number >= 0));
    if (!fits) {
      const char* why = column.sense == Sense::Positive      ? "a number above 0"
                        : column.sense == Sense::NotNegative ? "a number of 0 or more"
                                                             : "a number";
      return std::string(column.name) + ": " + QuotedText(text) + " is not " + why;
    }
    if (column.range != nullptr && !column.range->Holds(*number)) {
      return std::string(column.name) + ": " + OutOfRangeText(text, *column.range);
    }
    FigureOf(part, column) = *number;
  }
  if (part.supplyMaxV < part.supplyMinV) return "supplyMaxV is below supplyMinV";
  if (!(part.supplyMaxV > 2 * part.outputHeadroomV)) {
    return "supplyMaxV leaves the output no swing within twice its outputHeadroomV";
  }
  part.source = fields[13];
  part.formLimits = formRows && SameName(part.model.name, kFormOpAmpName);
  return "";
}

}  // namespace

bool ReadOpAmpLibrary(std::string_view text, const std::string& fileName, bool formRows,
                      std::vector<OpAmpPart>& parts, std::string& error) {
  std::vector<std::string> fields;
  std::vector<OpAmpPart> read;
  bool header = false;
  int number = 0;
  // A spreadsheet's UTF-8 byte-order mark before the header.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::string where = fileName + ":" + std::to_string(number) + ": ";
    if (!header) {
      if (line != kOpAmpColumns) {
        error = where + "the header is not " + std::string(kOpAmpColumns);
        return false;
      }
      header = true;
      continue;
    }
    if (!SplitFields(line, fields)) {
      error = where + "a quoted field is not closed where it ends";
      return false;
    }
    OpAmpPart part;
    if (const std::string why = ReadRow(fields, formRows, part); !why.empty()) {
      error = where + why;
      return false;
    }
    for (const OpAmpPart& earlier : read) {
      if (SameName(earlier.model.name, part.model.name)) {
        error = where + QuotedText(part.model.name) + " is named twice in the file";
        return false;
      }
    }
    read.push_back(std::move(part));
  }
  if (!header) {
    error = fileName + ": no header " + std::string(kOpAmpColumns);
    return false;
  }
  for (OpAmpPart& part : read) parts.push_back(std::move(part));
  return true;
}

const OpAmpPart* FindOpAmp(const std::vector<OpAmpPart>& parts, std::string_view name) {
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (SameName(it->model.name, name)) return &*it;
  }
  return nullptr;
}

std::string OpAmpLibraryCsv(const std::vector<OpAmpPart>& parts) {
  std::string out = std::string(kOpAmpColumns) + "\n";
  for (const OpAmpPart& part : parts) {
    if (FindOpAmp(parts, part.model.name) != &part) continue;  // shadowed
    out += CsvField(part.model.name);
    for (const Column& column : kFigures) out += "," + ShortestString(FigureOf(part, column));
    out += "," + CsvField(part.source) + "\n";
  }
  return out;
}

std::string OpAmpNames(const std::vector<OpAmpPart>& parts) {
  std::string names;
  for (const OpAmpPart& part : parts) {
    if (FindOpAmp(parts, part.model.name) != &part) continue;  // shadowed
    names += (names.empty() ? "" : ", ") + part.model.name;
  }
  return names;
}

}  // namespace quillden
