#include "devices/terminal/terminal_device.h"

namespace quillden {

std::unique_ptr<Device> MakeTerminalDevice(std::string& error) {
  error = "this build has no terminal device";
  return nullptr;
}

}  // namespace quillden
