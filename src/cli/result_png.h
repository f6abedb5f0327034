// The finished result screen (schematic and panel) as an image, without a person to see it.
#pragma once

#include <filesystem>
#include <string>

#include "core/design_request.h"

namespace quillden {

// Draws the supply's schematic and value panel on a console of its own and writes the screen as
// it stands while the panel waits for ENTER, rendered as the headless device renders its dumps.
// False, with `reason` set, when the file can not be written.
bool WriteResultPng(const DesignResult& result, const std::filesystem::path& path,
                    std::string& reason);

}  // namespace quillden
