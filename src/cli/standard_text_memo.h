// The texts of the standard values a batch writes, each made once: a batch of a million designs
// shows the same few hundred values over and over, and the panel's number format costs a
// formatted print apiece. Only the batch's writers (DesignCsvRows, DesignJsonLines) keep one,
// inside them; the tables hold values alone.
#pragma once

#include <string>
#include <vector>

#include "core/design_request.h"

namespace quillden {

// A standard value's texts: as the panel shows it (Component::Shown) and its shortest decimal.
struct StandardTexts {
  std::string shown;
  std::string value;
};

class StandardTextMemo {
 public:
  // The texts of the component's record, made on its first call.
  const StandardTexts& Of(const Component& component);
  // TableName(table, tolerancePct), kept for the few tables and tolerances a batch meets.
  const std::string& TableText(const LoadedTable& table, double tolerancePct);

 private:
  struct Name {
    const LoadedTable* table;
    double tolerancePct;
    std::string text;
  };
  static constexpr std::size_t kMostNames = 16;  // then the last one is made anew each time
  std::vector<Name> names_;
  struct Kept {
    const LoadedTable* table;
    std::vector<StandardTexts> byRecord;  // empty texts where none were made yet
  };
  std::vector<Kept> kept_;  // one per table seen, a few at most
};

}  // namespace quillden
