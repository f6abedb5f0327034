// Everything a step works on: the design state, the console and the supply mode of the pass.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/design_state.h"
#include "console/console.h"

namespace quillden {

enum class SupplyMode { Dual, Single };

// Components whose target lay outside its table; the panel marks them.
struct OutsideTableMarks {
  bool r1 = false, r2 = false, r3 = false, r4 = false;
  bool c1 = false, c2 = false, c3 = false;
};

struct Session {
  explicit Session(Console& c) : console(c) {}

  Console& console;
  DesignState state;
  SupplyMode mode = SupplyMode::Dual;
  OutsideTableMarks outsideTable;
  // Where the standard-value tables are.
  std::filesystem::path dataDirectory;
  // When set, every table file opened is recorded here (tests watch the file access).
  std::vector<std::string>* openedTables = nullptr;
};

// Every field to 0 or empty, the marks cleared.
void ResetDesignState(Session& session);

}  // namespace quillden
