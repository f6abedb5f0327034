#include "core/tables/stock_list.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/text/utf8_text.h"
#include "core/text/value_text.h"

namespace quillden {
namespace {

struct StockPart {
  float value;
  double tolerancePct;  // 0: none given
  long line;
};

// The line's fields split at commas, blanks around each dropped.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    std::string_view field = line.substr(0, comma);
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
      field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
    fields.push_back(field);
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

bool IsBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::unique_ptr<LoadedTable> TableOf(std::vector<StockPart>& parts, const std::string& name,
                                     bool capacitors, StockError& error) {
  if (parts.empty()) return nullptr;
  std::stable_sort(parts.begin(), parts.end(),
                   [](const StockPart& a, const StockPart& b) { return a.value < b.value; });
  std::vector<float> values;
  std::vector<double> tolerances;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!values.empty() && values.back() == parts[i].value) {
      if (tolerances.back() != parts[i].tolerancePct) {
        error = {parts[i].line, "the value is listed before with another tolerance"};
        return nullptr;
      }
      continue;
    }
    values.push_back(parts[i].value);
    tolerances.push_back(parts[i].tolerancePct);
  }
  auto table = std::make_unique<LoadedTable>(StandardValueIndex(std::move(values)));
  table->name = name;
  table->capacitors = capacitors;
  table->series = "stock";
  table->tolerances = std::move(tolerances);
  return table;
}

}  // namespace

std::optional<StockTables> ReadStockList(std::string_view text, const std::string& name,
                                         StockError& error) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<StockPart> byKind[2];  // resistors, capacitors
  bool header = false;
  for (long number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!header) {
      const std::vector<std::string_view> f = Fields(line);
      if (f.size() != 3 || f[0] != "kind" || f[1] != "value" || f[2] != "tolerancePct") {
        error = {number, "the header is not kind,value,tolerancePct"};
        return std::nullopt;
      }
      header = true;
      continue;
    }
    if (IsBlank(line)) continue;
    const std::vector<std::string_view> f = Fields(line);
    if (f.size() < 2 || f.size() > 3) {
      error = {number, "a part is kind,value[,tolerancePct]"};
      return std::nullopt;
    }
    if (f[0] != "R" && f[0] != "C") {
      error = {number, "kind: " + QuotedText(f[0]) + " is neither R nor C"};
      return std::nullopt;
    }
    const bool capacitor = f[0] == "C";
    std::string why;
    const auto value = ReadEntryValue(f[1], capacitor ? Quantity::Farads : Quantity::Ohms, why);
    if (!value) {
      error = {number, "value: " + why};
      return std::nullopt;
    }
    const double v = value->value;
    if (value->overflow || !(v > 0) || v > std::numeric_limits<float>::max() ||
        static_cast<float>(v) < std::numeric_limits<float>::min()) {
      error = {number, "value: " + QuotedText(f[1]) + " is not a " +
                           (capacitor ? "capacitance" : "resistance") +
                           " above 0 within single precision"};
      return std::nullopt;
    }
    double tolerancePct = 0;
    if (f.size() == 3 && !f[2].empty()) {
      const auto tolerance = ReadEntryValue(f[2], Quantity::Percent, why);
      if (!tolerance) {
        error = {number, "tolerancePct: " + why};
        return std::nullopt;
      }
      if (tolerance->overflow || !(tolerance->value > 0 && tolerance->value < 100)) {
        error = {number,
                 "tolerancePct: " + QuotedText(f[2]) + " is not a number above 0 and below 100"};
        return std::nullopt;
      }
      tolerancePct = tolerance->value;
    }
    byKind[capacitor ? 1 : 0].push_back({static_cast<float>(v), tolerancePct, number});
  }
  if (!header) {
    error = {1, "the header is not kind,value,tolerancePct"};
    return std::nullopt;
  }
  if (byKind[0].empty() && byKind[1].empty()) {
    error = {0, "the list names no part"};
    return std::nullopt;
  }
  StockTables tables;
  error = {};
  tables.resistors = TableOf(byKind[0], name, false, error);
  if (!error.reason.empty()) return std::nullopt;
  tables.capacitors = TableOf(byKind[1], name, true, error);
  if (!error.reason.empty()) return std::nullopt;
  return tables;
}

}  // namespace quillden
