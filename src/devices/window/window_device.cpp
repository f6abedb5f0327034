#include "devices/window/window_device.h"

namespace quillden {

std::unique_ptr<Device> MakeWindowDevice(std::string& error) {
  error = "this build has no window device";
  return nullptr;
}

}  // namespace quillden
