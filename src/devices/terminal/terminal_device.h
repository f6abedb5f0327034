// The console shown in the terminal the program was started from (ncursesw).
#pragma once

#include <memory>
#include <string>

#include "console/device.h"

namespace quillden {

// nullptr with `error` set when the terminal can not be used.
std::unique_ptr<Device> MakeTerminalDevice(std::string& error);

}  // namespace quillden
