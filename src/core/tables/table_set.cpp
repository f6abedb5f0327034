#include "core/tables/table_set.h"

#include "core/text/panel_text.h"
#include "core/text/shortest_float.h"

namespace quillden {

std::string TableError::Text() const {
  return "can not read the standard-value table " + path.string() + " (" + reason + ")";
}

const LoadedTable* TableSet::Get(const TableFile& file, TableError& error) {
  // The same name text is the same table (the batch asks twice a line); else compare names.
  std::size_t slot = 0;
  while (slot < kTableFiles.size() && kTableFiles[slot].name != file.name) ++slot;
  if (slot == kTableFiles.size()) {
    slot = 0;
    while (slot < kTableFiles.size() && std::string_view(kTableFiles[slot].name) != file.name) {
      ++slot;
    }
    if (slot == kTableFiles.size()) slot = 0;
  }
  if (loaded_[slot]) return loaded_[slot].get();

  const std::filesystem::path path = dataDirectory_ / file.name;
  StandardValueTable table;
  const std::string reason = table.Open(path, file.recordLength);
  if (!reason.empty()) {
    error = {path, reason};
    return nullptr;
  }
  auto loaded =
      std::make_unique<LoadedTable>(LoadedTable{&file, StandardValueIndex(table), {}, {}, {}, {}});
  const bool capacitors = std::string_view(file.name) == kCapacitors.name;
  for (float value : loaded->index.Values()) {
    loaded->shown.push_back(capacitors ? ShownCapacitanceUtf8(value) : ShownResistanceUtf8(value));
    loaded->valueText.push_back(ShortestString(value));
    loaded->shownBlock.push_back(ShortText::Of(loaded->shown.back()));
    loaded->valueBlock.push_back(ShortText::Of(loaded->valueText.back()));
  }
  loaded_[slot] = std::move(loaded);
  return loaded_[slot].get();
}

}  // namespace quillden
