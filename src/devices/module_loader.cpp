#include "devices/module_loader.h"

#include <dlfcn.h>

#ifndef QUILLDEN_MODULE_DIR
#define QUILLDEN_MODULE_DIR "/usr/local/lib/quillden"
#endif
#ifndef QUILLDEN_MODULE_FROM_BINDIR
#define QUILLDEN_MODULE_FROM_BINDIR "../lib/quillden"
#endif

namespace quillden {

void* FindModuleSymbol(const std::filesystem::path& executable, const std::string& fileName,
                       const char* symbol, const char* what, std::string& reasons) {
  const std::filesystem::path here = executable.parent_path();
  const std::filesystem::path candidates[] = {
      here / fileName, here / QUILLDEN_MODULE_FROM_BINDIR / fileName,
      std::filesystem::path(QUILLDEN_MODULE_DIR) / fileName};
  for (const auto& candidate : candidates) {
    std::error_code ignored;
    if (!std::filesystem::exists(candidate, ignored)) continue;
    // Never closed: the module's code must stay while anything made by it lives.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      reasons += std::string("; ") + dlerror();
      continue;
    }
    if (void* address = dlsym(module, symbol)) return address;
    reasons += "; " + candidate.string() + " is not " + what;
  }
  return nullptr;
}

}  // namespace quillden
