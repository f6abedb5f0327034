#include "cli/result_png.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "console/console.h"
#include "console/raster.h"
#include "screens/steps.h"

namespace quillden {
namespace {

// Keeps the screen at the first wait for input and answers every key with ENTER.
class CaptureDevice : public Device {
 public:
  void BeginWait(const Console& console) override {
    if (!image) image = RenderScreen(console);
  }
  Key ReadKey(const Console&) override { return Key::Of(Key::Kind::Enter); }
  void Beep() override {}
  void Finish(const Console&, int) override {}

  std::optional<IndexedImage> image;
};

}  // namespace

bool WriteResultPng(const DesignResult& result, const std::filesystem::path& path,
                    std::string& reason) {
  CaptureDevice device;
  auto console = std::make_unique<Console>(device);
  Session session(*console);
  session.state = result.state;  // the panel rescales its copy of the standard values
  session.mode = result.mode;
  session.outsideTable = result.marks;
  switch (result.mode) {
    case SupplyMode::Dual:
      DrawSchematicDual(session);
      ShowValuePanelDual(session);
      break;
    case SupplyMode::Single:
      DrawSchematicSingle(session);
      ShowValuePanelSingle(session);
      break;
  }
  if (!device.image) {
    reason = "the result screen was not drawn";
    return false;
  }
  errno = 0;
  if (!WritePng(*device.image, path)) {
    reason = errno != 0 ? std::strerror(errno) : "the image could not be written";
    return false;
  }
  return true;
}

}  // namespace quillden
