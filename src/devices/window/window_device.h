// The console shown in an SDL2 window, pixel for pixel as the PC display showed it.
#pragma once

#include <memory>
#include <string>

#include "console/device.h"

namespace quillden {

// nullptr with `error` set when no window can be opened.
std::unique_ptr<Device> MakeWindowDevice(std::string& error);

}  // namespace quillden
