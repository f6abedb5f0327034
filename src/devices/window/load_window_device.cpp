#include <dlfcn.h>

#include <cstdlib>

#include "devices/window/window_device.h"

#ifndef QUILLDEN_WINDOW_MODULE_DIR
#define QUILLDEN_WINDOW_MODULE_DIR "/usr/local/lib/quillden"
#endif
#ifndef QUILLDEN_MODULE_FROM_BINDIR
#define QUILLDEN_MODULE_FROM_BINDIR "../lib/quillden"
#endif

namespace quillden {

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// SDL tries each video driver it has until one starts. Its Wayland driver, tried where no
// Wayland display is named, makes libwayland print a line of its own on stderr (about
// XDG_RUNTIME_DIR) before the program can say what is wrong. So without a display there is
// nothing to try, and with only an X display named only X is tried. A driver the user names in
// SDL_VIDEODRIVER is left alone.
// `chosen` tells the caller that only X was tried.
bool ChooseVideoDriver(std::string& error, bool& chosen) {
  if (IsSet("SDL_VIDEODRIVER")) return true;
  const bool x11 = IsSet("DISPLAY"), wayland = IsSet("WAYLAND_DISPLAY");
  if (!x11 && !wayland) {
    error = "can not open a window: no display (DISPLAY or WAYLAND_DISPLAY is not set)";
    return false;
  }
  chosen = x11 && !wayland;
  if (chosen) setenv("SDL_VIDEODRIVER", "x11", 1);
  return true;
}

}  // namespace

std::unique_ptr<Device> LoadWindowDevice(const std::filesystem::path& executable,
                                         std::string& error) {
  const std::filesystem::path here = executable.parent_path();
  const std::filesystem::path candidates[] = {
      here / "quillden-window.so", here / QUILLDEN_MODULE_FROM_BINDIR / "quillden-window.so",
      std::filesystem::path(QUILLDEN_WINDOW_MODULE_DIR) / "quillden-window.so"};
  std::string reasons;
  for (const auto& candidate : candidates) {
    std::error_code ignored;
    if (!std::filesystem::exists(candidate, ignored)) continue;
    // Never closed: the device's code must stay until the program ends.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      reasons += std::string("; ") + dlerror();
      continue;
    }
    using Maker = Device* (*)(std::string*);
    auto make = reinterpret_cast<Maker>(dlsym(module, "QuilldenMakeWindowDevice"));
    if (!make) {
      reasons += "; " + candidate.string() + " is not the window module";
      continue;
    }
    bool onlyX = false;
    if (!ChooseVideoDriver(error, onlyX)) return nullptr;
    std::unique_ptr<Device> device(make(&error));
    if (!device && onlyX) error += std::string(" (DISPLAY=") + std::getenv("DISPLAY") + ")";
    return device;
  }
  error = "this installation has no window device (quillden-window.so)" + reasons;
  return nullptr;
}

}  // namespace quillden
