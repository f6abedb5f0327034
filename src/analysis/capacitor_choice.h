// `--caps up`: each capacitor becomes the next standard value at or above its ideal value, so
// every high-pass corner stays at or below the frequency it was sized for.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/design_state.h"
#include "app/session.h"

namespace quillden {

enum class CapacitorRule { Nearest, Up };

struct CapacitorChoice {
  std::string part;   // "C1", ...
  float nearest = 0;  // the lookup's choice
  float chosen = 0;   // at or above the ideal value
};

// Replaces c1Std, c2Std (and c3Std) and their outside-table marks by the values at or above the
// ideal ones, from the capacitor table in `dataDirectory`; `changes` gets one entry a capacitor.
// Gives the reason the table can not be read, or an empty text.
std::string ChooseCapacitorsAtOrAbove(DesignState& state, SupplyMode mode, OutsideTableMarks& marks,
                                      const std::filesystem::path& dataDirectory,
                                      std::vector<CapacitorChoice>& changes);

}  // namespace quillden
