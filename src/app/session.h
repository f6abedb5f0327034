// Everything a step works on: the design state, the console and the supply mode of the pass.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/design_pass.h"
#include "app/design_state.h"
#include "console/console.h"

namespace quillden {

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
