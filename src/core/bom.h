// The bill of materials of a design: one row per part to order (R1 ..., C1 ..., IC1), with the
// rating each part needs at the requested signal and the worst DC, as CSV text.
//
// A capacitor's rating is the next standard working voltage at or above 1.5 x the largest
// voltage it sees: its largest DC over the worst case (the signs of Vos and Ios, the resistors'
// ends) plus the largest signal peak across it in the band. A resistor's rating is the next
// standard power at or above 2 x its dissipation: the worst DC's and the requested signal's
// (the mid-band amplitude across it, whose average power adds to the DC's). A capacitor of 1 uF
// or more is polarized where its DC keeps one sign at every corner and exceeds the signal's peak
// across it, so that the voltage across never reverses; its notes name the side of the + lead.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/analysis/verification.h"
#include "core/design_request.h"

namespace quillden {

inline constexpr double kCapacitorVoltageRatings[] = {6.3, 10, 16, 25, 35, 50, 63, 100, 160, 250};
inline constexpr double kResistorPowerRatings[] = {1.0 / 16, 1.0 / 10, 1.0 / 8,
                                                   1.0 / 4,  1.0 / 2,  1};
inline constexpr double kCapacitorVoltageMargin = 1.5;
inline constexpr double kResistorPowerMargin = 2;
inline constexpr double kPolarizedFromFarads = 1e-6;

struct BomRow {
  std::string reference;  // "R1", "C1", "IC1"
  std::string part;       // "resistor", "capacitor", "op-amp"
  std::string value;      // ohms or farads, the standard value's shortest decimal; none for IC1
  std::string shown;      // as the panel shows it; the op-amp's part name
  std::string series;     // "E96", "E24", "E12"
  std::optional<double> tolerancePct;
  std::optional<double> ratingV;  // capacitors
  std::optional<double> ratingW;  // resistors
  std::optional<bool> polarized;  // capacitors
  double seen = 0;                // capacitors: the largest volts across; resistors: watts
  std::string notes;
};

// The rows in the panel's order, then the op-amp. `options` gives the op-amp's DC figures, its
// open-loop gain and the capacitors' tolerance.
std::vector<BomRow> BillOfMaterials(const DesignResult& result, const VerificationOptions& options);

// The CSV: the header line, then one line per row.
inline constexpr const char* kBomHeader =
    "reference,part,value,shown,series,tolerancePct,ratingV,ratingW,polarized,notes";
std::string BillOfMaterialsCsv(const std::vector<BomRow>& rows);
std::string BillOfMaterialsCsv(const DesignResult& result, const VerificationOptions& options);

}  // namespace quillden
