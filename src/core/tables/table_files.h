// The four standard-value table files: their names, record lengths and what they hold. The build
// generates them from the E-series definitions in data/; the snap steps read them.
#pragma once

#include <array>

namespace quillden {

struct TableFile {
  const char* name;
  int recordLength;    // bytes; each record starts with a little-endian IEEE 754 double
  const char* series;  // the file in data/ with the values of one decade
  int seriesLength;    // how many values that decade has
  int firstExponent;   // the first decade is series x 10^firstExponent
  int lastExponent;    // the last record is the series' first value x 10^lastExponent
};

inline constexpr TableFile kOnePercentResistors{"1RESARY.DAT", 8, "e96.txt", 96, 0, 8};
inline constexpr TableFile kFivePercentResistors{"5RESARY.DAT", 8, "e24.txt", 24, 0, 8};
inline constexpr TableFile kTenPercentResistors{"10RESARY.DAT", 8, "e12.txt", 12, 0, 8};
inline constexpr TableFile kCapacitors{"CAPTRARY.DAT", 12, "e12.txt", 12, -12, 0};

inline constexpr std::array<TableFile, 4> kTableFiles{kOnePercentResistors, kFivePercentResistors,
                                                      kTenPercentResistors, kCapacitors};

}  // namespace quillden
