#include <dlfcn.h>

#include "devices/window/window_device.h"

#ifndef QUILLDEN_WINDOW_MODULE_DIR
#define QUILLDEN_WINDOW_MODULE_DIR "/usr/local/lib/quillden"
#endif

namespace quillden {

std::unique_ptr<Device> LoadWindowDevice(const std::filesystem::path& executable,
                                         std::string& error) {
  const std::filesystem::path here = executable.parent_path();
  const std::filesystem::path candidates[] = {
      here / "quillden-window.so", here / ".." / "lib" / "quillden" / "quillden-window.so",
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
    return std::unique_ptr<Device>(make(&error));
  }
  error = "this installation has no window device (quillden-window.so)" + reasons;
  return nullptr;
}

}  // namespace quillden
