// The finished result screen (schematic and panel) as an image, without a person to see it.
#pragma once

#include <string>

#include "core/design_request.h"

namespace quillden {

// Draws the supply's schematic and value panel on a console of its own and gives the screen as
// it stands while the panel waits for ENTER, as the bytes of a PNG file rendered as the headless
// device renders its dumps. Empty, with `reason` set, when it could not be made.
std::string ResultPng(const DesignResult& result, std::string& reason);

}  // namespace quillden
