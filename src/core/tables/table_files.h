// The four standard-value table files: their names, record lengths and what they hold. The build
// generates them from the E-series definitions in data/; the snap steps read them.
#pragma once

#include <array>
#include <cstddef>

namespace quillden {

// The tables, by their place in kTableFiles.
enum class TableId { OnePercentResistors, FivePercentResistors, TenPercentResistors, Capacitors };
inline constexpr std::size_t kTableCount = 4;

struct TableFile {
  TableId id;
  const char* name;
  int recordLength;    // bytes; each record starts with a little-endian IEEE 754 double
  const char* series;  // the file in data/ with the values of one decade
  int seriesLength;    // how many values that decade has
  int firstExponent;   // the first decade is series x 10^firstExponent
  int lastExponent;    // the last record is the series' first value x 10^lastExponent
};

inline constexpr TableFile kOnePercentResistors{
    TableId::OnePercentResistors, "1RESARY.DAT", 8, "e96.txt", 96, 0, 8};
inline constexpr TableFile kFivePercentResistors{
    TableId::FivePercentResistors, "5RESARY.DAT", 8, "e24.txt", 24, 0, 8};
inline constexpr TableFile kTenPercentResistors{
    TableId::TenPercentResistors, "10RESARY.DAT", 8, "e12.txt", 12, 0, 8};
inline constexpr TableFile kCapacitors{
    TableId::Capacitors, "CAPTRARY.DAT", 12, "e12.txt", 12, -12, 0};

inline constexpr std::array<TableFile, kTableCount> kTableFiles{
    kOnePercentResistors, kFivePercentResistors, kTenPercentResistors, kCapacitors};
static_assert(kTableFiles[static_cast<std::size_t>(TableId::Capacitors)].id == TableId::Capacitors);

// The table of an id; nullptr for a number that names none.
inline const TableFile* FindTableFile(TableId id) {
  const auto slot = static_cast<std::size_t>(id);
  return slot < kTableFiles.size() && kTableFiles[slot].id == id ? &kTableFiles[slot] : nullptr;
}

}  // namespace quillden
