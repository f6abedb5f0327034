// Writes the four standard-value table files from the E-series definitions.
//
//   make_tables DATA_DIR OUTPUT_DIR
//
// DATA_DIR holds one file per series (e12.txt, e24.txt, e96.txt): the values of one decade as
// decimal text, blank-separated, '#' starting a comment line. Every table value is the double
// nearest its decimal text ("4.7e3", "2.2e-12"), parsed rather than multiplied, so that no
// rounding of a product creeps in. Records: the value as a little-endian IEEE 754 double, then
// zero bytes up to the record length.
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "design/table_files.h"

namespace {

using quillden::TableFile;

// The decimal texts of one decade, checked: the expected count, each in [1, 10), ascending.
std::optional<std::vector<std::string>> ReadSeries(const std::filesystem::path& path,
                                                   int expectedLength) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "make_tables: can not read " << path << "\n";
    return std::nullopt;
  }
  std::vector<std::string> values;
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with('#')) continue;
    std::istringstream words(line);
    std::string word;
    while (words >> word) values.push_back(word);
  }
  if (static_cast<int>(values.size()) != expectedLength) {
    std::cerr << "make_tables: " << path << " has " << values.size() << " values, not "
              << expectedLength << "\n";
    return std::nullopt;
  }
  double previous = 0;
  for (const std::string& text : values) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !(value >= 1 && value < 10) || !(value > previous)) {
      std::cerr << "make_tables: " << path << ": \"" << text
                << "\" is not a value of a decade from 1 to 10 above the one before it\n";
      return std::nullopt;
    }
    previous = value;
  }
  return values;
}

double ParseDecimal(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

bool WriteTable(const TableFile& table, const std::vector<std::string>& series,
                const std::filesystem::path& outputDirectory) {
  std::vector<std::string> texts;
  for (int exponent = table.firstExponent; exponent < table.lastExponent; ++exponent) {
    for (const std::string& mantissa : series) {
      texts.push_back(mantissa + "e" + std::to_string(exponent));
    }
  }
  texts.push_back(series.front() + "e" + std::to_string(table.lastExponent));

  std::string bytes;
  for (const std::string& text : texts) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(ParseDecimal(text));
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    bytes.append(static_cast<std::size_t>(table.recordLength - 8), '\0');
  }

  const std::filesystem::path target = outputDirectory / table.name;
  const std::filesystem::path partial = target.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "make_tables: can not write " << partial << "\n";
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, target, error);
  if (error) {
    std::cerr << "make_tables: can not rename " << partial << ": " << error.message() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_tables DATA_DIR OUTPUT_DIR\n";
    return 2;
  }
  const std::filesystem::path dataDirectory = argv[1];
  const std::filesystem::path outputDirectory = argv[2];
  std::error_code error;
  std::filesystem::create_directories(outputDirectory, error);
  if (error) {
    std::cerr << "make_tables: can not create " << outputDirectory << ": " << error.message()
              << "\n";
    return 1;
  }
  for (const TableFile& table : quillden::kTableFiles) {
    const auto series = ReadSeries(dataDirectory / table.series, table.seriesLength);
    if (!series || !WriteTable(table, *series, outputDirectory)) return 1;
  }
  return 0;
}
