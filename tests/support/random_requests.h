// Random design requests as bench/make_requests.awk draws them (both supplies, frequencies over
// the swing table, levels and loads over many decades), entered and computed as the design
// command enters and computes them.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/design_request.h"

namespace quillden::testing {

class RandomRequests {
 public:
  explicit RandomRequests(std::uint64_t seed) : state_(seed) {}

  // The entries of one request, each as text, the tolerance as given ("" for none).
  struct Texts {
    SupplyMode mode = SupplyMode::Dual;
    std::array<std::string, kEntryFieldCount> entries;
  };

  Texts Next(const std::string& tolerance) {
    Texts t;
    const bool dual = Unit() < 0.5;
    t.mode = dual ? SupplyMode::Dual : SupplyMode::Single;
    const double fLow = Log(20, 20000);
    const double fHigh = Unit() < 0.8 ? Log(fLow * 1.01, 480000) : Log(600000, 1.1e8);
    const double top = fHigh <= 480000 ? (dual ? 42 : 21) : 0.17;
    const double vout = Log(top * 1e-3, top * 0.99);
    const double vin = vout * Log(1e-3, 0.9);
    const double vccMin = dual ? (vout > 8 ? vout / 2 + 1 : 5) : (vout > 4 ? vout + 1 : 5);
    const double vcc = vccMin + 0.01 + (22 - vccMin - 0.01) * Unit();
    const double load = Log(10, 1e7);
    t.entries = {Text("%.6g", fLow), Text("%.7g", fHigh), Text("%.5g", vin), Text("%.5g", vout),
                 Text("%.4g", vcc),  Text("%.4g", load),  tolerance};
    return t;
  }

  double Unit() {  // uniform in [0, 1): splitmix64's 53 top bits
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53;
  }
  double Log(double low, double high) {
    return std::exp(std::log(low) + (std::log(high) - std::log(low)) * Unit());
  }

 private:
  static std::string Text(const char* format, double value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
  }
  std::uint64_t state_;
};

// The request designed by `rules` into `result` (which its components point into, so it is
// filled in place); false where an entry is refused (the form's checks) or a table can not be
// read.
inline bool DesignOf(const RandomRequests::Texts& texts, TableSet& tables, const PartRules& rules,
                     DesignResult& result) {
  RequestTexts request;
  request.mode = texts.mode;
  for (std::size_t f = 0; f < kEntryFieldCount; ++f) request.entries[f] = texts.entries[f];
  result.mode = texts.mode;
  EntryNotes notes;
  if (EnterRequest(request, result.state, notes)) return false;
  TableError error;
  return ComputeDesign(result, tables, error, rules);
}

}  // namespace quillden::testing
