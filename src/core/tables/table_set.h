// The standard-value tables as the design command uses them: each opened and checked once, on
// first use, then searched in memory; with every record's texts made once.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tables/nearest_standard_value.h"
#include "core/tables/table_files.h"

namespace quillden {

// A text of at most 16 bytes in a block of 16, for a copy of a fixed size; `size` 0xFF where the
// text is longer (then copied from its string).
struct ShortText {
  std::array<char, 16> bytes{};
  std::uint8_t size = 0xFF;

  static ShortText Of(std::string_view text) {
    ShortText block;
    if (text.size() <= block.bytes.size()) {
      std::copy(text.begin(), text.end(), block.bytes.begin());
      block.size = static_cast<std::uint8_t>(text.size());
    }
    return block;
  }
};

struct LoadedTable {
  const TableFile* file = nullptr;
  StandardValueIndex index;
  // By record (from 0): the value as the panel shows it ("22.6 KΩ", "1.2 uf"; UTF-8, no
  // padding) and as its shortest decimal ("22600").
  std::vector<std::string> shown;
  std::vector<std::string> valueText;
  // The same texts in blocks of a fixed size, which a CSV row copies whole, without a call.
  std::vector<ShortText> shownBlock;
  std::vector<ShortText> valueBlock;
};

// Why a table can not be used: its path and the reason.
struct TableError {
  std::filesystem::path path;
  std::string reason;
  std::string Text() const;
};

class TableSet {
 public:
  explicit TableSet(std::filesystem::path dataDirectory)
      : dataDirectory_(std::move(dataDirectory)) {}

  // The table, loaded on the first call; nullptr with `error` set when it can not be read.
  const LoadedTable* Get(const TableFile& file, TableError& error);

 private:
  std::filesystem::path dataDirectory_;
  std::array<std::unique_ptr<LoadedTable>, kTableFiles.size()> loaded_;
};

}  // namespace quillden
