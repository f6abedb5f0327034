// The console shown in an SDL2 window, pixel for pixel as the PC display showed it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "console/device.h"

namespace quillden {

// nullptr with `error` set when no window can be opened. Lives in the window module.
std::unique_ptr<Device> MakeWindowDevice(std::string& error);

// Loads the window module (beside the executable, else ../lib/quillden from it, else the
// directory compiled in) and makes the device; nullptr with `error` set when it can not.
std::unique_ptr<Device> LoadWindowDevice(const std::filesystem::path& executable,
                                         std::string& error);

}  // namespace quillden
